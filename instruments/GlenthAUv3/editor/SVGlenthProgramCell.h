#pragma once

// A row of the Glenth program list: an LCD plate framed in teal with the program's
// number and name glowing on it; a selected row inverts (light plate, dark text, no
// glow).

#include <memory>
#include <string>

#include "GlenthGlowLabel.h"
#include "ui/TableViewCell.h"

class SVGlenthProgramCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SVGlenthProgramCell";

    SVGlenthProgramCell();

    double fontSize() const { return fontSize_; }
    // Replaces the label's font only when the size changes.
    void setFontSize(double size);
    std::shared_ptr<ui::View> inView() const { return inView_.lock(); }
    std::shared_ptr<GlenthGlowLabel> inViewLabel() const { return inViewLabel_.lock(); }
    std::string title() const;
    void setTitle(std::string title);

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

private:
    double fontSize_ = 12.0;
    std::weak_ptr<ui::View> inView_;
    std::weak_ptr<GlenthGlowLabel> inViewLabel_;
};
