#pragma once
// Colour blends that look even to the eye. A plain blend of two colours in sRGB dims through a
// greyish middle when their hues lie apart (a green meadow into a pink one); blending lightness
// and chroma in OKLab, with the hue turning the short way round, keeps the middle as vivid as
// its ends.

#include "platform/math.h"

namespace cf {

// A colour in OKLab: perceived lightness (0 black to 1 white) and two opponent axes, green to
// red (a) and blue to yellow (b).
struct Oklab {
    float L = 0, a = 0, b = 0;
};

Oklab ToOklab(Color c);
// Back to sRGB; a colour beyond what sRGB shows keeps its lightness and hue and loses chroma
// until it fits.
Color FromOklab(Oklab lab, float alpha = 1);

// The colour `t` of the way from `from` to `to` (0..1): lightness and chroma blended, the hue
// turned the short way (a grey end takes the other's hue), alpha blended plainly.
Color BlendVivid(Color from, Color to, float t);

}  // namespace cf
