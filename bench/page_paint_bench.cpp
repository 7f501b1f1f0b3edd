// Painting graph pages into an image as the window does: a method page of
// 5000 steps with two fitted lines, and the general page of a contour of a
// million points.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/render/graph_page.h"
#include "gui/render/page_painter.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// 5000 steps over 0 .. 0.6 of the Feret diameter with power-law values on
// every page, lines over the small and the large steps.
GRAPHDATA ManySteps()
{
    GRAPHDATA d;
    GraphDataInit(&d);
    d.bHybrid = d.bBoxCount = d.bMass = 1;
    d.nFeret = 3684;
    d.nSteps = 5000;
    d.fMinStep = 1.0f / 3684;
    d.fMaxStep = 0.6f;
    d.pContour = std::vector<CONTOURPOINT>{{0, 0}, {1, 0}};
    d.nContourPts = 2;
    std::vector<float> steps, hybrid, boxes, mass;
    for (int i = 0; i < d.nSteps; ++i) {
        const double s = d.fMinStep + (d.fMaxStep - d.fMinStep) * i / (d.nSteps - 1);
        steps.push_back(float(s));
        hybrid.push_back(float(3.0 * std::pow(s, -0.26) * (1 + 0.03 * std::sin(i))));
        boxes.push_back(float(std::floor(2.0 * std::pow(s, -1.26))));
        mass.push_back(float(std::floor(1.5 * std::pow(s, -1.7))));
    }
    d.pSteps = steps;
    d.pHybrid = hybrid;
    d.pBoxes = boxes;
    d.pMass = mass;
    for (int page = 1; page <= 3; ++page) {
        d.nLines[page] = 2;
        d.xLine1From[page] = 10;
        d.xLine1To[page] = 2000;
        d.xLine2From[page] = 2500;
        d.xLine2To[page] = 4900;
    }
    return d;
}

// The outline of a 4096-wide comb: a bar with 2000 one-pixel teeth 250
// pixels long, traced point by point as 8-neighbours, about 10^6 points.
GRAPHDATA CombContour()
{
    GRAPHDATA d;
    GraphDataInit(&d);
    std::vector<CONTOURPOINT> pts;
    auto walkTo = [&](int x, int y) {
        CONTOURPOINT p = pts.empty() ? CONTOURPOINT{x, y} : pts.back();
        while (p.x != x || p.y != y) {
            p.x += (x > p.x) - (x < p.x);
            p.y += (y > p.y) - (y < p.y);
            pts.push_back(p);
        }
    };
    pts.push_back({40, 0});
    walkTo(4055, 0);
    walkTo(4055, 19);
    for (int x = 4054; x >= 40; x -= 2) {
        walkTo(x, 19);
        walkTo(x, 269);
        walkTo(x, 20);
    }
    walkTo(40, 19);
    d.nContourPts = int32_t(pts.size());
    d.nWidth = 4015;
    d.nHeight = 269;
    d.nFeret = 4024;
    d.pContour = std::move(pts);
    return d;
}

void PaintInto(QImage* pImage, GRAPHDATA* pData, int nPage)
{
    const PAGESOURCE source{kWidth, kHeight, false};
    pImage->fill(Qt::white);
    QPainter painter(pImage);
    ResolvePageEnds(pData, nPage, source);
    PaintPage(&painter, DrawGraphPage(*pData, nPage, source));
}

void BM_MethodPage5000Steps(benchmark::State& state)
{
    GRAPHDATA d = ManySteps();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintInto(&image, &d, int(state.range(0)));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MethodPage5000Steps)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_MethodPageLayoutOnly(benchmark::State& state)
{
    GRAPHDATA d = ManySteps();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawGraphPage(d, 2, PAGESOURCE{kWidth, kHeight, false}));
}
BENCHMARK(BM_MethodPageLayoutOnly)->Unit(benchmark::kMillisecond);

void BM_GeneralPageMillionPoints(benchmark::State& state)
{
    GRAPHDATA d = CombContour();
    state.counters["points"] = d.nContourPts;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintInto(&image, &d, 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GeneralPageMillionPoints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
