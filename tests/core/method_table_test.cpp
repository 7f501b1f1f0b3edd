// The table of measuring methods: one method a page, in page order, each
// with its own names, fields and stage, and the words --methods reads.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "cli_options.h"
#include "core/graph/graph_data.h"
#include "core/graph/method_table.h"

// MethodOfPage answers with null for the general page 0 and for numbers outside the pages, so
// callers can pass any page number and test the result.
TEST(MethodTable, EveryMethodPageHasOneMethodInPageOrder)
{
    EXPECT_EQ(MethodOfPage(0), nullptr);
    EXPECT_EQ(MethodOfPage(kPageCount), nullptr);
    EXPECT_EQ(MethodOfPage(-1), nullptr);
    for (int page = 1; page < kPageCount; ++page) {
        const MeasuringMethod* m = MethodOfPage(page);
        ASSERT_NE(m, nullptr) << page;
        EXPECT_EQ(m->page, page);
        // Compares addresses: the method found has to be the table's own entry, and MethodIndex
        // has to give its place there.
        EXPECT_EQ(&kMeasuringMethods[MethodIndex(*m)], m);
    }
    // A per-method array leads back to its method.
    std::array<int, kMethodCount> pages{};
    // Each method gets a value of its own that isn't 0 (page 1 gets 10, page 2 gets 20), so
    // MethodWith can find just one match, and the search for 0 at the end finds none.
    for (const MeasuringMethod& m : kMeasuringMethods)
        pages[MethodIndex(m)] = 10 * m.page;
    for (const MeasuringMethod& m : kMeasuringMethods)
        EXPECT_EQ(MethodWith(pages, 10 * m.page), &m);
    EXPECT_EQ(MethodWith(pages, 0), nullptr);
}

// A set drops duplicates, so two methods sharing a name, key, field or stage leave that set
// smaller than kMethodCount.
TEST(MethodTable, NamesFieldsAndStagesAreEachMethodsOwn)
{
    std::set<std::string> names, words, flagNames, valueKeys, menuTexts;
    // Member pointers do not order; the members they reach in one record do.
    GRAPHDATA d{};
    std::set<const void*> flags, values;
    std::set<int> stages;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        names.insert(m.name);
        words.insert(m.cliWord);
        flagNames.insert(m.flagName);
        valueKeys.insert(m.valuesKey);
        menuTexts.insert(m.menuText);
        flags.insert(&(d.*m.flag));
        values.insert(&(d.*m.values));
        stages.insert(m.stage);
        // The word "none" already means no method to --methods, and the comma separates the words
        // of its list, so no method's word may use either.
        EXPECT_NE(std::string(m.cliWord), "none");
        EXPECT_EQ(std::string(m.cliWord).find(','), std::string::npos);
    }
    for (size_t n : {names.size(), words.size(), flagNames.size(), valueKeys.size(), menuTexts.size(), flags.size(),
                     values.size(), stages.size()})
        EXPECT_EQ(n, size_t(kMethodCount));
    // The stages are 0, 1, ... and MethodsInStageOrder goes through them.
    EXPECT_EQ(*stages.begin(), 0);
    // With kMethodCount different stages, a lowest of 0 and a highest of kMethodCount - 1 leave no
    // room for a gap.
    EXPECT_EQ(*stages.rbegin(), kMethodCount - 1);
    int next = 0;
    for (const MeasuringMethod* m : MethodsInStageOrder())
        EXPECT_EQ(m->stage, next++);
}

// The table's members are the record's: a flag set through it is the page's
// flag, and its value array the page's values.
TEST(MethodTable, MapsOntoTheRecord)
{
    for (const MeasuringMethod& m : kMeasuringMethods) {
        SCOPED_TRACE(m.name);
        GRAPHDATA d;
        GraphDataInit(&d);
        d.pContour.emplace();
        d.pSteps = std::vector<float>{0.1f, 0.2f};
        d.nSteps = 2;
        d.*m.flag = 2;
        d.*m.values = std::vector<float>{3.0f, 4.0f};
        // Page 0 is included: even with a contour and steps in the record it has to count as not
        // measured and have no values.
        for (int page = 0; page < kPageCount; ++page) {
            EXPECT_EQ(GraphPageMeasured(d, page), page == m.page) << page;
            // Pointers are compared, so the page's values have to be the record's own array and
            // not a copy.
            EXPECT_EQ(GraphPageValues(d, page), page == m.page ? &*(d.*m.values) : nullptr) << page;
        }
    }
}

TEST(MethodTable, CliWordsParseBack)
{
    // Runs the parser on a command line that differs only in its --methods value. The argument
    // pointers lead into the strings in args, so they are taken once that list is complete and
    // args stays alive through the call.
    auto parse = [](const std::string& methods, CMeasureOptions* opts, std::string* error) {
        std::vector<std::string> args = {"zandry-measure", "image.bmp", "--seed", "1,1", "--methods", methods};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        return ParseMeasureOptions(int(argv.size()), argv.data(), opts, error);
    };
    // Without --methods every method is picked, so the single words below have to clear the
    // others, and "none" has to clear them all.
    CMeasureOptions all;
    EXPECT_EQ(all.methods.count(), size_t(kMethodCount));
    std::string every;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        SCOPED_TRACE(m.cliWord);
        EXPECT_EQ(MethodOfWord(m.cliWord), &m);
        CMeasureOptions opts;
        std::string error;
        ASSERT_EQ(parse(m.cliWord, &opts, &error), ParseResult::ok) << error;
        EXPECT_EQ(opts.methods.count(), 1u);
        EXPECT_TRUE(opts.methods[MethodIndex(m)]);
        // Collects the words into one comma-separated list, with no comma before the first.
        every += (every.empty() ? "" : ",") + std::string(m.cliWord);
    }
    CMeasureOptions opts;
    std::string error;
    ASSERT_EQ(parse(every, &opts, &error), ParseResult::ok) << error;
    EXPECT_EQ(opts.methods.count(), size_t(kMethodCount));
    CMeasureOptions none;
    ASSERT_EQ(parse("none", &none, &error), ParseResult::ok) << error;
    EXPECT_EQ(none.methods.count(), 0u);
    // Only a full command line word counts, although "covering set" is the title of a column.
    EXPECT_EQ(MethodOfWord("cover"), nullptr);
    CMeasureOptions unknown;
    EXPECT_EQ(parse("cover", &unknown, &error), ParseResult::error);
    EXPECT_NE(error.find("hybrid, box, mass, or none"), std::string::npos) << error;
}
