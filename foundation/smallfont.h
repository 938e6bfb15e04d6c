// The calculator's small font (1 →GROB), as the 48GX rev. R and 48SX rev. J
// ROMs draw it: letters differ in width (M and W take 6 pixels, I takes 2),
// so a page of the reader holds about 33 characters a line, not exactly.
#ifndef FOUNDATION_SMALLFONT_H_
#define FOUNDATION_SMALLFONT_H_

// The screen's width in pixels.
inline constexpr int screenpixels = 131;

// Each code's width in pixels, a blank column after the glyph included, so a
// glyph is seen whole when all but its last column is on the screen.
inline constexpr unsigned char smallfontwidth[256] = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // 0-15
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 6,  // 16-31
    4, 2, 4, 6, 6, 4, 6, 2, 3, 3, 4, 4, 3, 4, 2, 4,  // 32-47
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 3, 4, 4, 4, 4,  // 48-63
    5, 4, 4, 4, 4, 4, 4, 5, 4, 2, 4, 5, 4, 6, 5, 4,  // 64-79
    4, 5, 4, 4, 4, 4, 4, 6, 4, 4, 4, 3, 4, 3, 4, 4,  // 80-95
    3, 4, 4, 4, 4, 4, 4, 5, 4, 2, 4, 5, 4, 6, 5, 4,  // 96-111
    4, 5, 4, 4, 4, 4, 4, 6, 4, 4, 4, 4, 2, 4, 5, 4,  // 112-127
    5, 4, 6, 4, 4, 5, 4, 6, 5, 5, 5, 6, 6, 5, 5, 6,  // 128-143
    6, 5, 4, 4, 5, 4, 5, 5, 5, 5, 6, 6, 6, 5, 4, 6,  // 144-159
    4, 2, 4, 5, 5, 6, 2, 4, 4, 4, 4, 6, 4, 4, 4, 4,  // 160-175
    4, 4, 4, 4, 3, 5, 4, 2, 3, 4, 4, 6, 4, 4, 4, 4,  // 176-191
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2,  // 192-207
    4, 5, 4, 4, 4, 4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4,  // 208-223
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2,  // 224-239
    4, 5, 4, 4, 4, 4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4,  // 240-255
};

#endif  // FOUNDATION_SMALLFONT_H_
