/* Mvk32: the dialog library. Five modal dialogs offered to the main program
 * and to any other caller through plain C functions. Every argument is one
 * integer or pointer; a short string is a 256-byte slot: a length byte
 * (0..255) followed by that many CP932 characters, no terminating zero. An
 * open array comes as a pointer to its first element and its highest index.
 * A Boolean result is one byte, non-zero for True.
 *
 * The library needs a Qt GUI application; when the caller has none, it
 * creates one on the calling thread at the first call. */
#ifndef MVK32_H
#define MVK32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define MVK32_API __declspec(dllexport)
#else
#define MVK32_API __attribute__((visibility("default")))
#endif

typedef unsigned char TMvkShortString[256];

/* The 16 group (IsGroup non-zero) or layer names in the list "グループ名一覧"
 * or "レイヤー名一覧", left edge at X + 2, bottom 57 pixels above Y. The
 * names are always written back; the result is True when any was edited.
 * Names points to 16 slots: all 16 are read and written; NamesHigh is not
 * used. */
MVK32_API unsigned char GNameDlgExec(int32_t X, int32_t Y, int32_t IsGroup, TMvkShortString* Names,
                                     int32_t NamesHigh);
/* The version box with the version text. */
MVK32_API void AboutBoxExec(const TMvkShortString* Version);
/* The brush-style chooser; on OK the chosen style goes to *Style. */
MVK32_API unsigned char BrushStyleDlgExec(int32_t Color, uint8_t* Style);
/* The folder chooser with the content check of Mode (0 shape groups, 1
 * transform data, 2 shape data); on OK the folder, cut to MaxLen bytes,
 * goes to Dir. */
MVK32_API unsigned char DirDlgExec(const TMvkShortString* Caption, int32_t Mode, TMvkShortString* Dir,
                                   int32_t MaxLen);
/* The print line widths, dot sizes and print colours; True on OK with
 * "この設定を保存する" ticked. Arrays smaller than the dialog's tables (6
 * widths, 6 dot sizes, 96 line colours, 160 text colours, 7 colours) are
 * refused and left as they were. */
MVK32_API unsigned char PrtColorDlgExec(uint8_t* Widths, int32_t WidthsHigh, uint8_t* DotSizes,
                                        int32_t DotSizesHigh, int32_t* LineColors, int32_t LineColorsHigh,
                                        int32_t* TextColors, int32_t TextColorsHigh, const int32_t* Colors,
                                        int32_t ColorsHigh);

#ifdef __cplusplus
}
#endif

#endif
