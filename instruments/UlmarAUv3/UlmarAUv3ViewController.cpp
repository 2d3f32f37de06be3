/*
 * Hands the shared editor base a fresh UlmarTooltipProvider and nullptr as its third argument.
 */
#include "UlmarAUv3/UlmarAUv3ViewController.h"

#include "UlmarAUv3/UlmarTooltipProvider.h"

UlmarAUv3ViewController::UlmarAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<UlmarTooltipProvider>(), nullptr) {}
