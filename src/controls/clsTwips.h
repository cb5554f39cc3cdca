#pragma once
// A screen's positions as designed, in twips, turned into pixels of the
// primary screen.
class QWidget;

class clsTwips {
public:
    clsTwips();

    int px(int intTwips) const;
    int twips(int intPixels) const;
    double perPixel() const { return m_twipsPerPixel; }
    void S_Place(QWidget* widget, int intLeft, int intTop, int intWidth, int intHeight) const;
    // The controls of a screen whose .ui file places them by hand (no
    // layout), drawn there at 15 twips per pixel, placed on this screen.
    void S_PlaceAsDesigned(QWidget* form) const;

private:
    double m_twipsPerPixel = 15.0;
};
