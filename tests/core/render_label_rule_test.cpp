#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/render/method_layout.h"
#include "core/render/method_page.h"
#include "core/render/page_frame.h"
#include "core/render/times_metrics.h"
#include "render_fixtures.h"

namespace {

// What a text covers, from its own metrics: its whole advance centred in
// its box, from the box's top to the baseline.
struct INK {
    double left, right, top, bottom;
};

INK InkOf(const PrimFont& f, const PrimText& t)
{
    const double em = f.nHeight > 0 ? f.nHeight / kTimesCellEm : -double(f.nHeight);
    const double stretch = f.nWidth > 0 ? f.nWidth / (kTimesAverageWidthEm * em) : 1.0;
    const double w = stretch * TimesTextWidthEm(t.text, f.bItalic) * em;
    const double mid = (double(t.box.left) + t.box.right) / 2.0;
    return INK{mid - w / 2, mid + w / 2, double(t.box.top), t.box.top + kTimesAscentEm * em};
}

bool Overlap(const INK& a, const INK& b, double gap = 0.0)
{
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom && b.top < a.bottom;
}

struct PLACED {
    PrimFont font;
    PrimText text;
};

// Every text of a page with the font it is drawn in.
std::vector<PLACED> TextsWithFonts(const CPrimitiveList& list)
{
    std::vector<PLACED> out;
    PrimFont font{};
    for (const CPrimitive& p : list) {
        if (const PrimFont* f = std::get_if<PrimFont>(&p))
            font = *f;
        else if (const PrimText* t = std::get_if<PrimText>(&p))
            out.push_back({font, *t});
    }
    return out;
}

// A measurement of 1842 steps: perimeters over a narrow range (a tick at
// every whole number), box counts and covering-set counts past a million.
GRAPHDATA LongMeasurement()
{
    const int n = 1842;
    const std::vector<float> steps = LogSteps(0.0005f, 0.9f, n);
    std::vector<float> perimeter, boxes, mass;
    for (int i = 0; i < n; ++i) {
        const double f = double(i) / (n - 1);
        perimeter.push_back(float(61.0 - 47.0 * f));
        boxes.push_back(float(std::floor(2.0e6 * std::pow(1.0 - f + 1e-6, 3.0)) + 1.0));
        mass.push_back(float(std::floor(3.5e6 * std::pow(1.0 - f + 1e-6, 2.0)) + 2.0));
    }
    GRAPHDATA d = MakeRecord(steps, mass, 4000);
    d.pHybrid = perimeter;
    d.pBoxes = boxes;
    return d;
}

const PAGESOURCE kSources[] = {
    {1000, 700, false}, {640, 480, false}, {333, 211, false}, {1600, 1000, false},
    {4800, 6600, true}, {6600, 4800, true},
};

TEST(LabelRule, LongMeasurementLabelsNeitherOverlapNorAreCutNorLeaveThePage)
{
    const GRAPHDATA d = LongMeasurement();
    for (const PAGESOURCE& src : kSources) {
        for (int page = 1; page <= 3; ++page) {
            const METHODLAYOUT lay = LayoutMethodPage(d, page, PageRect(src));
            const CPrimitiveList list = DrawMethodPage(d, page, src);
            const std::vector<PLACED> texts = TextsWithFonts(list);
            const std::string where = std::to_string(src.nWidth) + "x" + std::to_string(src.nHeight) + " page " +
                                      std::to_string(page);
            // Labels are the texts in the label font; the title, the axis
            // letter and "Step" are the others before the fitted figures.
            std::vector<INK> labels, others;
            std::vector<std::string> labelTexts;
            for (const PLACED& p : texts) {
                const INK ink = InkOf(p.font, p.text);
                if (p.font.nHeight == lay.hL && p.font.nWidth == lay.wL) {
                    // Drawn whole: its box holds its advance (half a unit of slack a side).
                    EXPECT_GE(ink.left, p.text.box.left - 0.5) << where << " " << p.text.text;
                    EXPECT_LE(ink.right, p.text.box.right + 0.5) << where << " " << p.text.text;
                    EXPECT_GE(ink.left, lay.rc.left) << where << " " << p.text.text;
                    EXPECT_LE(ink.right, lay.rc.right) << where << " " << p.text.text;
                    EXPECT_LE(ink.bottom, lay.rc.bottom) << where << " " << p.text.text;
                    labels.push_back(ink);
                    labelTexts.push_back(p.text.text);
                } else {
                    others.push_back(ink);
                }
            }
            // Side by side, labels keep a gap of nearly half an em.
            const double em = lay.hL / kTimesCellEm;
            for (size_t i = 0; i < labels.size(); ++i) {
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(Overlap(labels[i], labels[j], 0.45 * em))
                        << where << ": " << labelTexts[i] << " and " << labelTexts[j];
                for (const INK& o : others)
                    EXPECT_FALSE(Overlap(labels[i], o)) << where << ": " << labelTexts[i] << " and a caption";
            }
            // Labels are thinned, not lost: some stay on both axes.
            int valueLabels = 0, stepLabels = 0;
            for (const INK& l : labels)
                (l.right <= lay.x0 ? valueLabels : stepLabels)++;
            EXPECT_GE(valueLabels, 2) << where;
            EXPECT_GE(stepLabels, 2) << where;
            if (page == 3 && src.nWidth >= 640) {
                EXPECT_NE(std::find(labelTexts.begin(), labelTexts.end(), "1000000"), labelTexts.end()) << where;
            }
        }
    }
}

TEST(LabelRule, ALeftOutLabelKeepsItsTick)
{
    const GRAPHDATA d = LongMeasurement();
    const PAGESOURCE src{1000, 700, false};
    const METHODLAYOUT lay = LayoutMethodPage(d, 1, PageRect(src));
    const CPrimitiveList list = DrawMethodPage(d, 1, src);
    int ticks = 0;
    for (const PrimLine& l : PrimsOf<PrimLine>(list))
        ticks += l.x0 == lay.x0 && l.x1 == lay.x0 - lay.W / 70 && l.y0 == l.y1;
    int labels = 0;
    for (const PrimText& t : PrimsOf<PrimText>(list))
        labels += t.box.right == lay.x0 - lay.W / 60;
    // One tick per whole perimeter in the range, fewer labels than ticks.
    EXPECT_GE(ticks, 50);
    EXPECT_LT(labels, ticks);
    EXPECT_GE(labels, 5);
}

} // namespace
