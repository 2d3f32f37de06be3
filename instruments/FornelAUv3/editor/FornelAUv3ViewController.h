#pragma once

// The Fornel editor as it stands until its own panel lands: the background with its
// screen frame and the program section (previous, next, the program display that opens
// the program browser). The macro parameters follow the instrument's 58 parameters in
// order, so the full panel binds them by index.

#include <memory>

#include "foundation/Bundle.h"
#include "ui/SorvikInstrumentEditorController.h"

class FornelAUv3ViewController : public SorvikInstrumentEditorController {
public:
    explicit FornelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~FornelAUv3ViewController() override;

    static cg::Rect progDecFrame() { return {222, 24, 27, 26}; }
    static cg::Rect progIncFrame() { return {254, 24, 27, 26}; }
    static cg::Rect progButtonFrame() { return {119, 24, 100, 27}; }
    static cg::Rect progDisplayFrame() { return {132, 26, 82, 23}; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

protected:
    ControlTable* controlTable() override { return &uiControls_; }

private:
    ControlTable uiControls_;
};
