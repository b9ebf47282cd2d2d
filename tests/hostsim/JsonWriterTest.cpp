// Trees written as they are made: arrays made on write give the bytes of the tree made whole as
// nlohmann dumps it, at every depth and with every kind of value; their makers run only when the
// writer comes to them, once; the observer sees every value; without a scope an array is made at
// once, and one written outside its scope is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostsim/JsonWriter.h"

namespace {

using hostsim::ArrayMadeOnWrite;
using hostsim::JsonElementSink;
using nlohmann::json;

// An array made on write of the elements given.
json Made(std::vector<json> elements) {
  // The elements are captured by value, so the maker still has them when it runs later, after this
  // call has returned; each one is handed to the sink in the order given. Outside any JsonMakers
  // scope the array is made at once instead (see the last test).
  return ArrayMadeOnWrite([elements](const JsonElementSink& add) {
    for (json e : elements) add(std::move(e));
  });
}

// Each case is built twice, once for writing and once for MadeWhole, each time in a new scope, so
// build must give the same tree on every call and make new makers each time.
struct TreeCase {
  const char* what;
  std::function<json()> build;  // called with a scope open
};

// Lets gtest print a failing case by its label instead of its bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.what; }

class MadeOnWrite : public testing::TestWithParam<TreeCase> {};

TEST_P(MadeOnWrite, WritesTheBytesOfTheTreeMadeWhole) {
  // The tree is built once for each side because a maker that has run cannot run again; each side
  // opens its own JsonMakers scope.
  std::string written, whole;
  {
    hostsim::JsonMakers makers;
    std::ostringstream out;
    hostsim::WriteJson(out, GetParam().build(), 2);
    written = out.str();
  }
  {
    hostsim::JsonMakers makers;
    whole = hostsim::MadeWhole(GetParam().build()).dump(2);
  }
  // The bytes must match exactly; the parsed comparison then shows whether a mismatch is only in
  // layout or also in content.
  EXPECT_EQ(written, whole);
  EXPECT_EQ(json::parse(written), json::parse(whole));
}

// Leaves of every kind: escapes and non-ASCII text, a fraction, a number past 32 bits, a boolean,
// null, and empty and nested containers. The nested keys are listed b before a; nlohmann's default
// object keeps keys sorted, so the written form must follow that sorted order too.
const json kLeaves = {{"text", "Caf\u00e9 \"quoted\"\n\ttabbed \u65e5\u672c"},
                      {"number", 0.1},
                      {"big", -1234567890123},
                      {"flag", true},
                      {"none", nullptr},
                      {"emptyObject", json::object()},
                      {"emptyArray", json::array()},
                      {"nested", {{"b", {1, 2, {{"c", "d"}}}}, {"a", json::array({json::object()})}}}};

INSTANTIATE_TEST_SUITE_P(
    Trees, MadeOnWrite,
    testing::Values(
        TreeCase{"top level",
                 [] {
                   return Made({1, "two", kLeaves});
                 }},
        TreeCase{"empty",
                 [] {
                   return json{{"a", Made({})}, {"b", 1}};
                 }},
        TreeCase{"only element",
                 [] {
                   return json{{"only", Made({kLeaves})}};
                 }},
        TreeCase{"among keys",
                 [] {
                   // Made arrays sit between plain keys, and one is empty, so the writer must put
                   // each in its sorted place among the others.
                   return json{{"a", 1}, {"m", Made({kLeaves, kLeaves})}, {"z", kLeaves}, {"y", Made({})}};
                 }},
        TreeCase{"nested three deep",
                 [] {
                   return json{{"layouts",
                                json::array({json{
                                    {"spreads", Made({json{{"boxes", Made({kLeaves, 2})}, {"pages", {1, 2}}},
                                                      json{{"boxes", Made({})}}})}}})}};
                 }},
        TreeCase{"made inside a maker",
                 [] {
                   // The inner Made calls run inside the outer maker, while the scope is still
                   // open, so they are made on write too rather than at once.
                   return ArrayMadeOnWrite([](const JsonElementSink& add) {
                     for (int i = 0; i < 3; ++i) add({{"i", i}, {"parts", Made({i, kLeaves})}});
                   });
                 }},
        TreeCase{"in an array beside values",
                 [] {
                   return json::array({1, Made({2, 3}), json::array(), "x"});
                 }}),
    [](const testing::TestParamInfo<TreeCase>& p) {
      // gtest test names take only letters, digits and underscores, so spaces become underscores.
      std::string name = p.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(MadeOnWrite, MakersRunWhenWrittenOnceAndTheObserverSeesEveryPart) {
  hostsim::JsonMakers makers;
  int runs = 0, made = 0;
  // runs counts calls of the maker and made counts elements given to the sink.
  const json tree = {{"fonts", ArrayMadeOnWrite([&](const JsonElementSink& add) {
                        ++runs;
                        // Ids 1 and 3 are missing and id 2 is not; with the plain font's id 7, the
                        // observer should collect {1, 3, 7}.
                        for (int id = 1; id <= 3; ++id, ++made) add({{"id", id}, {"missing", id != 2}});
                      })},
                     {"font", {{"id", 7}, {"missing", true}}}};
  EXPECT_EQ(runs, 0) << "made only when written";
  std::vector<int> missing;
  // The observer recurses itself; ids 1 and 3 are only found if WriteJson passes it the made
  // elements as well as the plain values.
  const std::function<void(const json&)> walk = [&](const json& j) {
    if (j.is_object() && j.value("missing", false)) missing.push_back(j["id"].get<int>());
    if (j.is_structured())
      for (const json& v : j) walk(v);
  };
  std::ostringstream out;
  hostsim::WriteJson(out, tree, 2, walk);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(made, 3);
  // Sorted because the order in which the observer meets the values is not part of what is
  // checked.
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, (std::vector<int>{1, 3, 7}));
  std::ostringstream again;
  // The tree's maker has already run in the first write, so a second write of the same tree
  // throws.
  EXPECT_THROW(hostsim::WriteJson(again, tree, 2), std::logic_error) << "a maker runs once";
}

TEST(MadeOnWrite, WithoutAScopeTheArrayIsMadeAtOnceAndOutsideItsScopeIsRefused) {
  EXPECT_EQ(Made({1, 2}), json::array({1, 2}));
  json escaped;
  {
    hostsim::JsonMakers makers;
    // Made inside a scope, the array stays a placeholder after the scope closes; writing it or
    // making it whole then throws.
    escaped = Made({1});
    EXPECT_TRUE(hostsim::IsMadeOnWrite(escaped));
  }
  std::ostringstream out;
  EXPECT_THROW(hostsim::WriteJson(out, escaped, 2), std::logic_error);
  EXPECT_THROW(hostsim::MadeWhole(escaped), std::logic_error);
}

}  // namespace
