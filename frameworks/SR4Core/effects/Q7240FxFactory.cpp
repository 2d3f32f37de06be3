/*
 * Maps a type slot to a newly allocated algorithm object, passing the work memory and the capacity
 * straight to its constructor. The slot numbers are positions in the type and name tables of
 * CQ7240FxVst, so the switch and both tables have to keep one order.
 */
#include "effects/Q7240FxFactory.h"

#include "effects/Fx002DynComp.h"
#include "effects/Fx006Overdrive.h"
#include "effects/Fx007Equalizer.h"
#include "effects/Fx011Exciter.h"
#include "effects/Fx013Vowel.h"
#include "effects/Fx014Decimator.h"
#include "effects/Fx018MultiTap.h"
#include "effects/Fx020Flanger.h"
#include "effects/Fx023Phaser.h"
#include "effects/Fx044Delay.h"
#include "effects/Fx049Delay.h"
#include "effects/Fx052Reverb.h"
#include "effects/Fx091MultiBand.h"
#include "effects/Fx200Compressor.h"
#include "effects/Fx201Mastering.h"
#include "effects/Fx999Ensemble.h"

// The caller owns the returned object and deletes it through the virtual destructor. Slot 6, for
// example, gives CFx007Dsp, which the tables list as "eq1 " and "4 Band EQ".
CQ7240FxDsp* Q7240CreateFxDsp(int slot, void* ram, int capacity) {
    switch (slot) {
    case 1:
        return new CFx002Dsp(ram, capacity);
    case 2:
        return new CFx200Dsp(ram, capacity);
    case 3:
        return new CFx091Dsp(ram, capacity);
    case 4:
        return new CFx201Dsp(ram, capacity);
    case 5:
        return new CFx006Dsp(ram, capacity);
    case 6:
        return new CFx007Dsp(ram, capacity);
    case 7:
        return new CFx011Dsp(ram, capacity);
    case 8:
        return new CFx013Dsp(ram, capacity);
    case 9:
        return new CFx014Dsp(ram, capacity);
    case 10:
        return new CFx020Dsp(ram, capacity);
    case 11:
        return new CFx023Dsp(ram, capacity);
    case 12:
        return new CFx999Dsp(ram, capacity);
    case 13:
        return new CFx018Dsp(ram, capacity);
    case 14:
        return new CFx044Dsp(ram, capacity);
    case 15:
        return new CFx049Dsp(ram, capacity);
    case 16:
        return new CFx052Dsp(ram, capacity);
    case 17:
        return new CFx053Dsp(ram, capacity);
    case 18:
        return new CFx054Dsp(ram, capacity);
    case 19:
        return new CFx055Dsp(ram, capacity);
    // Slot 0 and numbers above 19 end here; CreateFxInstances then puts a CFx000Dsp in the place.
    default:
        return nullptr;
    }
}
