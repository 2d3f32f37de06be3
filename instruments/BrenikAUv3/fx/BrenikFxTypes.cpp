/*
 * Maps an effect type number and a slot to a newly allocated effect object that works in the
 * caller's memory block. One switch makes the choice, and each number from 1 to 55 leads to the
 * class carrying the same number. Whatever does not return from inside the switch reaches the last
 * line, which builds type 0. The slot matters for types 54 and 55 alone and is not passed on to
 * the object.
 */
#include "BrenikFx.h"
#include "BrenikFx024Dsp.h"
#include "BrenikFx028Dsp.h"
#include "BrenikFx033Dsp.h"
#include "BrenikFx036Dsp.h"
#include "BrenikFx045Dsp.h"
#include "BrenikFx046Dsp.h"
#include "BrenikFx047Dsp.h"
#include "BrenikFx048Dsp.h"
#include "BrenikFx049Dsp.h"
#include "BrenikFxDLYDsp.h"
#include "BrenikFxDST2Dsp.h"
#include "BrenikFxDSTDLYDsp.h"
#include "BrenikFxERDsp.h"
#include "BrenikFxFIXDLY1Dsp.h"
#include "BrenikFxFIXDLY2Dsp.h"
#include "BrenikFxKRDsp.h"
#include "BrenikFxMODDLYDsp.h"
#include "BrenikFxMTDDsp.h"
#include "BrenikFxPANDsp.h"
#include "BrenikFxPHASERDsp.h"
#include "BrenikFxREVDsp.h"
#include "BrenikFxRVBDLYDsp.h"
#include "BrenikFxVCDLYDsp.h"
#include "BrenikFxVCDRDsp.h"

// The result comes from a plain new, so the caller owns it and must delete it. ram has to be
// usable before the call, because constructors such as those of the vocoder types set up their
// state there, and it must outlive the object, which keeps pointers into it.
BrenikFxDsp* CreateBrenikFxDsp(int type, int slot, tagBrenikFxDspRam* ram, int capacity) {
    switch (type) {
    case 1:
        return new BrenikFx001Dsp(ram, capacity);
    case 2:
        return new BrenikFx002Dsp(ram, capacity);
    case 3:
        return new BrenikFx003Dsp(ram, capacity);
    case 4:
        return new BrenikFx004Dsp(ram, capacity);
    case 5:
        return new BrenikFx005Dsp(ram, capacity);
    case 6:
        return new BrenikFx006Dsp(ram, capacity);
    case 7:
        return new BrenikFx007Dsp(ram, capacity);
    case 8:
        return new BrenikFx008Dsp(ram, capacity);
    case 9:
        return new BrenikFx009Dsp(ram, capacity);
    case 10:
        return new BrenikFx010Dsp(ram, capacity);
    case 11:
        return new BrenikFx011Dsp(ram, capacity);
    case 12:
        return new BrenikFx012Dsp(ram, capacity);
    case 13:
        return new BrenikFx013Dsp(ram, capacity);
    case 14:
        return new BrenikFx014Dsp(ram, capacity);
    case 15:
        return new BrenikFx015Dsp(ram, capacity);
    case 16:
        return new BrenikFx016Dsp(ram, capacity);
    case 17:
        return new BrenikFx017Dsp(ram, capacity);
    case 18:
        return new BrenikFx018Dsp(ram, capacity);
    case 19:
        return new BrenikFx019Dsp(ram, capacity);
    case 20:
        return new BrenikFx020Dsp(ram, capacity);
    case 21:
        return new BrenikFx021Dsp(ram, capacity);
    case 22:
        return new BrenikFx022Dsp(ram, capacity);
    case 23:
        return new BrenikFx023Dsp(ram, capacity);
    case 24:
        return new BrenikFx024Dsp(ram, capacity);
    case 25:
        return new BrenikFx025Dsp(ram, capacity);
    case 26:
        return new BrenikFx026Dsp(ram, capacity);
    case 27:
        return new BrenikFx027Dsp(ram, capacity);
    case 28:
        return new BrenikFx028Dsp(ram, capacity);
    case 29:
        return new BrenikFx029Dsp(ram, capacity);
    case 30:
        return new BrenikFx030Dsp(ram, capacity);
    case 31:
        return new BrenikFx031Dsp(ram, capacity);
    case 32:
        return new BrenikFx032Dsp(ram, capacity);
    case 33:
        return new BrenikFx033Dsp(ram, capacity);
    case 34:
        return new BrenikFx034Dsp(ram, capacity);
    case 35:
        return new BrenikFx035Dsp(ram, capacity);
    case 36:
        return new BrenikFx036Dsp(ram, capacity);
    case 37:
        return new BrenikFx037Dsp(ram, capacity);
    case 38:
        return new BrenikFx038Dsp(ram, capacity);
    // Types 39 and 40 are two classes of one family that differ in the constants and tables they
    // hand to it.
    case 39:
        return new BrenikFx039Dsp(ram, capacity);
    case 40:
        return new BrenikFx040Dsp(ram, capacity);
    case 41:
        return new BrenikFx041Dsp(ram, capacity);
    case 42:
        return new BrenikFx042Dsp(ram, capacity);
    case 43:
        return new BrenikFx043Dsp(ram, capacity);
    case 44:
        return new BrenikFx044Dsp(ram, capacity);
    case 45:
        return new BrenikFx045Dsp(ram, capacity);
    case 46:
        return new BrenikFx046Dsp(ram, capacity);
    case 47:
        return new BrenikFx047Dsp(ram, capacity);
    case 48:
        return new BrenikFx048Dsp(ram, capacity);
    case 49:
        return new BrenikFx049Dsp(ram, capacity);
    // Types 50 to 53 run the same vocoder with band sets 0 to 3, one set each.
    case 50:
        return new BrenikFx050Dsp(ram, capacity);
    case 51:
        return new BrenikFx051Dsp(ram, capacity);
    case 52:
        return new BrenikFx052Dsp(ram, capacity);
    case 53:
        return new BrenikFx053Dsp(ram, capacity);
    // The vocoder-delay types run in FX1 only; slot 1 holds "No Effect" under their numbers.
    case 54:
        // Type 54 in slot 0 returns here; in slot 1 the test fails, the break leaves the switch
        // and the caller gets type 0.
        if (slot == 0)
            return new BrenikFx054Dsp(ram, capacity);
        break;
    case 55:
        if (slot == 0)
            return new BrenikFx055Dsp(ram, capacity);
        break;
    // Takes 0, negative numbers and anything above 55, so an unknown type such as 56 still yields
    // a working object instead of a null pointer. A new type needs its own case, or it silently
    // ends here.
    default:
        break;
    }
    return new BrenikFx000Dsp(ram, capacity);
}
