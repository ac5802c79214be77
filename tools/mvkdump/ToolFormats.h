#pragma once
// The drawing formats the tools read and write besides the native one,
// which the file component always knows. A new format of the component is
// added here to reach mvkdump, mvkrender and the fuzz seeds.

void RegisterToolFormats();
