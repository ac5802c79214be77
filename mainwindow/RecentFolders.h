#pragma once
// What the program does at its start in the folders of its recent files.

// Saves that never finished leave their temporary files beside their
// targets: those in the folders of the recent files go at the start.
void RemoveStaleSaveTemporariesOfRecentFiles();
