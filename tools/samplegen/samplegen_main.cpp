// zandry-samplegen: writes generated particles as 8-bit bitmaps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "samplegen/samplegen.h"

namespace {
// Returns the exit code as well: 0 when help was asked for, 2 when the command line was wrong.
int Usage(FILE* out)
{
    std::fprintf(out,
                 "usage: zandry-samplegen koch LEVEL SIZE OUT.bmp\n"
                 "       zandry-samplegen aggregate DISCS SIZE SEED OUT.bmp\n"
                 "       zandry-samplegen disc RADIUS SIZE OUT.bmp\n"
                 "       zandry-samplegen powder COUNT SIZE SEED OUT.bmp\n"
                 "       zandry-samplegen quadric LEVEL SIZE OUT.bmp [DEGREES]  (quadric Koch island, turned)\n"
                 "       zandry-samplegen kochangle DEGREES LEVEL SIZE OUT.bmp  (Koch bumps rising at DEGREES)\n"
                 "       zandry-samplegen square DEGREES SIZE OUT.bmp  (a square turned by DEGREES)\n"
                 "Writes an 8-bit bitmap with a 256-entry grey table: particle 255 on background 0.\n");
    return out == stdout ? 0 : 2;
}

// Accepts a decimal number only if it fills the whole text and lies in lo..hi, both included.
// "12x" fails because parsing stops at x, and an empty text because nothing was read. On failure
// *value keeps its old content.
bool ParseInt(const char* text, long lo, long hi, long* value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end || v < lo || v > hi)
        return false;
    *value = v;
    return true;
}
} // namespace

// Picks a generator by its first argument, then writes the one image it made. Exit code 2 means
// bad arguments, 1 a failed write.
int main(int argc, char** argv)
{
    if (argc >= 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")))
        return Usage(stdout);
    if (argc < 2)
        return Usage(stderr);
    const std::string kind = argv[1];
    long a = 0, size = 0, seed = 0, turn = 0;
    CSampleImage image;
    std::string out;
    // Each branch tests argc before it reads its arguments. A number out of range fails the branch
    // just as a wrong kind does, so both end in the usage text. Level 9 already means 3 * 4^9 =
    // 786432 vertices.
    if (kind == "koch" && argc == 5 && ParseInt(argv[2], 0, 9, &a) && ParseInt(argv[3], 8, 16384, &size)) {
        image = MakeKochSnowflake(int(a), int(size));
        out = argv[4];
    } else if (kind == "aggregate" && argc == 6 && ParseInt(argv[2], 1, 100000, &a) &&
               ParseInt(argv[3], 8, 16384, &size) && ParseInt(argv[4], 0, 0xFFFFFFFFL, &seed)) {
        image = MakeAggregate(int(size), int(a), uint32_t(seed));
        out = argv[5];
    } else if (kind == "powder" && argc == 6 && ParseInt(argv[2], 1, 1000000, &a) &&
               ParseInt(argv[3], 8, 16384, &size) && ParseInt(argv[4], 0, 0xFFFFFFFFL, &seed)) {
        image = MakePowder(int(size), int(a), uint32_t(seed));
        out = argv[5];
    } else if (kind == "disc" && argc == 5 && ParseInt(argv[2], 1, 8192, &a) && ParseInt(argv[3], 8, 16384, &size)) {
        image = MakeDisc(int(size), double(a));
        out = argv[4];
    } else if (kind == "quadric" && (argc == 5 || (argc == 6 && ParseInt(argv[5], -360, 360, &turn))) &&
               ParseInt(argv[2], 0, 7, &a) && ParseInt(argv[3], 8, 16384, &size)) {
        // Without the optional angle, turn is still 0 and the island stays upright. The level
        // stops at 7 because edges multiply by eight: 4 * 8^7 is 8388608 vertices.
        image = MakeQuadricIsland(int(a), int(size), double(turn));
        out = argv[4];
    } else if (kind == "kochangle" && argc == 6 && ParseInt(argv[2], 1, 89, &turn) && ParseInt(argv[3], 0, 9, &a) &&
               ParseInt(argv[4], 8, 16384, &size)) {
        // The command line gives the angle first, the function takes it last: "kochangle 60 4 512"
        // becomes level 4, size 512, 60 degrees.
        image = MakeKochAngleIsland(int(a), int(size), double(turn));
        out = argv[5];
    } else if (kind == "square" && argc == 5 && ParseInt(argv[2], -360, 360, &a) &&
               ParseInt(argv[3], 8, 16384, &size)) {
        image = MakeTurnedSquare(int(size), double(a));
        out = argv[4];
    } else {
        return Usage(stderr);
    }
    if (!WriteSampleBmp(image, out)) {
        std::fprintf(stderr, "zandry-samplegen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
