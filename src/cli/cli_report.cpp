/*
 * Writes the measurement of one particle as a readable text report or as a JSON object. Both
 * writers read the same options, image facts and GRAPHDATA and change none of them. They walk
 * kMeasuringMethods, whose entries hold member pointers to a method's flag and values in
 * GRAPHDATA, so columns and keys follow that table. The text shows columns for the methods that
 * ran; the JSON names every method and leaves the flags to tell which ran.
 */
#include "cli_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli_fits.h"
#include "cli_suggested.h"
#include "cli_units.h"
#include "core/graph/method_table.h"
#include "json_writer.h"

namespace {

// `fmt` must consume exactly one double. A result longer than 63 characters is cut off, not
// written past the buffer.
std::string Format(const char* fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string MethodList(const GRAPHDATA& d)
{
    std::string s;
    // In the order they ran.
    for (const MeasuringMethod* m : MethodsInStageOrder()) {
        // -> binds tighter than .*, so this reads the GRAPHDATA member that the table entry's flag
        // points to.
        if (!(d.*m->flag))
            continue;
        if (!s.empty())
            s += ", ";
        s += m->name;
    }
    return s.empty() ? "none" : s;
}

// Gives 0 for a missing column or one shorter than the steps, so that a table row keeps all its
// cells.
float At(const std::optional<std::vector<float>>& v, size_t i)
{
    return v && i < v->size() ? (*v)[i] : 0.0f;
}

// A method's column: at least 12 wide, two spaces before its title.
int ColumnWidth(const MeasuringMethod& m)
{
    // A title of 10 characters or fewer gives 12; one of 15 gives 17. The width is thus at least
    // two more than the title, which the padding in WriteTextReport needs to stay positive.
    const int titled = int(std::strlen(m.columnTitle)) + 2;
    return titled > 12 ? titled : 12;
}

// "  (56.09 um)" after a length in pixels, when the scale is known.
std::string InUnit(const CImageScale& scale, double value, const char* power = "")
{
    // Returns nothing without a scale, so callers can append it unconditionally. `power` follows
    // the unit: "2" turns um into um2 for areas.
    if (!scale.Known())
        return std::string();
    return "  (" + ReadableUnitNumber(value) + " " + scale.unit + power + ")";
}

} // namespace

void WriteTextReport(std::ostream& out, const CMeasureOptions& opts, const CMeasuredImage& image,
                     const GRAPHDATA& d)
{
    out << "image        " << opts.imagePath << " (" << image.width << " x " << image.height << ", "
        << image.bitCount << "-bit, " << image.colors << " colours)\n";
    if (image.thresholded)
        out << "threshold    level " << image.level << " of 0-" << image.maxValue
            << (image.otsu ? " (Otsu)" : " (given)") << ", particles "
            << (image.darkParticles ? "at or below" : "above") << " it\n";
    const CImageScale& scale = image.scale;
    if (scale.Known())
        out << "scale        " << Format("%.6g", scale.pxPerUnit) << " pixels per " << scale.unit
            << (image.scaleGiven ? " (given)" : " (stated by the file)") << "\n";
    out << "seed         " << opts.seedX << "," << opts.seedY << " (particle value " << image.particle << ")\n";
    // A negative x means there is no separate trace seed to report.
    if (image.traceSeedX >= 0)
        out << "traced from  " << image.traceSeedX << "," << image.traceSeedY
            << " (the leftmost pixel of the particle's lowest row)\n";
    // nWidth and nHeight are one less than the pixels across, so a stored 4 is printed as 5. The
    // JSON record gives them as stored.
    out << "contour      " << d.nContourPts << " points, " << (d.nWidth + 1) << " x " << (d.nHeight + 1)
        << " pixels across\n";
    out << "perimeter    " << d.lPerimeter << " pixels" << InUnit(scale, scale.Length(d.lPerimeter)) << "\n";
    out << "Feret        " << d.nFeret << " pixels" << InUnit(scale, scale.Length(d.nFeret)) << "\n";
    if (opts.computeArea)
        out << "area         " << d.lParticlePts << " pixels" << InUnit(scale, scale.Area(d.lParticlePts), "2")
            << "\n";
    else
        out << "area         not computed\n";
    out << "steps        " << d.nSteps << ", from " << Format("%.4f", d.fMinStep) << " to "
        << Format("%.4f", d.fMaxStep) << " of the Feret diameter\n";
    out << "methods      " << MethodList(d) << "\n";
    // Ends the report after its summary when there are no steps; the table below dereferences
    // pSteps.
    if (d.nSteps <= 0 || !d.pSteps)
        return;

    // The spacing of these titles matches the "%5zu  %10.6f  %8.2f" of the rows; change them
    // together.
    out << "\n    #  step/Feret  step(px)";
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (d.*m.flag)
            out << std::string(size_t(ColumnWidth(m)) - std::strlen(m.columnTitle), ' ') << m.columnTitle;
    out << "\n";
    for (size_t i = 0; i < d.pSteps->size(); ++i) {
        const float step = (*d.pSteps)[i];
        char line[160];
        // Steps are fractions of the Feret diameter: 0.25 with a diameter of 200 prints as 50.00
        // pixels.
        std::snprintf(line, sizeof line, "%5zu  %10.6f  %8.2f", i, double(step), double(step) * d.nFeret);
        out << line;
        for (const MeasuringMethod& m : kMeasuringMethods)
            if (d.*m.flag) {
                // Two spaces plus ColumnWidth - 2 add up to the full column, so values line up
                // under the right-aligned titles.
                char value[96];
                std::snprintf(value, sizeof value, "  %*.*f", ColumnWidth(m) - 2, m.decimals, double(At(d.*m.values, i)));
                out << value;
            }
        out << "\n";
    }
}

void WriteJsonReport(std::ostream& out, const CMeasureOptions& opts, const CMeasuredImage& image,
                     const GRAPHDATA& d)
{
    CJsonWriter j(out);
    j.BeginObject();
    j.BeginObject("image");
    j.String("path", opts.imagePath);
    j.Int("width", image.width);
    j.Int("height", image.height);
    j.Int("bitCount", image.bitCount);
    j.Int("colors", image.colors);
    j.EndObject();
    if (image.thresholded) {
        j.BeginObject("threshold");
        j.Int("level", image.level);
        j.Int("maxValue", image.maxValue);
        j.String("method", image.otsu ? "otsu" : "given");
        j.Bool("darkParticles", image.darkParticles);
        j.EndObject();
    } else {
        // Written as null instead of being left out, so a reader finds the key in every report;
        // traceSeed and contour do the same.
        j.Null("threshold");
    }
    j.BeginObject("seed");
    j.Int("x", opts.seedX);
    j.Int("y", opts.seedY);
    j.EndObject();
    if (image.traceSeedX >= 0) {
        j.BeginObject("traceSeed");
        j.Int("x", image.traceSeedX);
        j.Int("y", image.traceSeedY);
        j.EndObject();
    } else {
        j.Null("traceSeed");
    }
    j.Int("particleValue", image.particle);
    j.Bool("computeArea", opts.computeArea);
    if (image.scale.Known()) {
        // Only with a scale: a report without one keeps its keys as before.
        const CImageScale& scale = image.scale;
        j.BeginObject("scale");
        j.Double("pxPerUnit", scale.pxPerUnit);
        j.String("unit", scale.unit);
        j.String("source", image.scaleGiven ? "given" : "file");
        j.EndObject();
        j.BeginObject("inUnit");
        j.Double("perimeter", scale.Length(d.lPerimeter));
        j.Double("feret", scale.Length(d.nFeret));
        if (opts.computeArea)
            j.Double("area", scale.Area(d.lParticlePts));
        else
            j.Null("area");
        j.EndObject();
    }

    // Holds the GRAPHDATA fields unconverted under their own names. lParticlePts is written even
    // without an area computation, so readers should look at computeArea first.
    j.BeginObject("record");
    for (const MeasuringMethod& m : kMeasuringMethods)
        j.Int(m.flagName, d.*m.flag);
    j.Int("nContourPts", d.nContourPts);
    j.Int("nWidth", d.nWidth);
    j.Int("nHeight", d.nHeight);
    j.Int("lPerimeter", d.lPerimeter);
    j.Int("lParticlePts", d.lParticlePts);
    j.Float("fMinStep", d.fMinStep);
    j.Float("fMaxStep", d.fMaxStep);
    j.Int("nSteps", d.nSteps);
    j.Int("nFeret", d.nFeret);
    j.EndObject();

    if (d.pContour) {
        j.BeginArray("contour");
        for (const CONTOURPOINT& p : *d.pContour) {
            j.BeginArray();
            // Points are array elements and have no key, hence the nullptr; each becomes an [x, y]
            // pair.
            j.Int(nullptr, p.x);
            j.Int(nullptr, p.y);
            j.EndArray();
        }
        j.EndArray();
    } else {
        j.Null("contour");
    }
    j.FloatArray("steps", d.pSteps ? &*d.pSteps : nullptr);
    for (const MeasuringMethod& m : kMeasuringMethods) {
        // A method without values passes nullptr below, which keeps a missing series apart from an
        // empty one.
        const std::optional<std::vector<float>>& values = d.*m.values;
        j.FloatArray(m.valuesKey, values ? &*values : nullptr);
    }
    WriteFitsJson(j, d);
    // Follows autoFit, so without it the report has no suggested ranges; minDecades sets the
    // shortest plateau that qualifies.
    if (opts.autoFit)
        WriteSuggestedJson(j, d, opts.minDecades);
    j.EndObject();
    out << "\n";
}
