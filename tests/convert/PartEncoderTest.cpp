/*
 * Checks that PartEncoder encodes parts in the background and hands them back in the order they
 * were added. partOf packs names into a Part with a NameEncoder of its own, whose output shows
 * which recipes were encoded and in which order. The tests add parts, take them with takeOldest,
 * and look at what happens to exceptions and to parts that are left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "convert/PartEncoder.h"

namespace rezepta::test {
namespace {

using convert::EncodedPart;
using convert::Part;
using convert::PartEncoder;
using convert::ReadResult;
using convert::Recipe;

// Writes each recipe's name and notes it; "langsam" takes a while, and
// "wirft" throws.
class NameEncoder : public convert::RecipeEncoder {
public:
    void add(const Recipe& recipe, std::string& out, convert::Notes& notes) override {
        // The recipe needs a name: at(0) throws for an empty field.
        const std::string name = recipe.fields[1].at(0);
        if (name == "wirft") {
            throw std::runtime_error("kaputt");
        }
        if (name == "langsam") {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        out += name + ";";
        notes.push_back(name);
    }
    void finish(std::string&, convert::Notes&) override {}
};

Part partOf(std::vector<std::string> names, convert::Notes before = {}) {
    auto input = std::make_shared<ReadResult>();
    for (std::string& name : names) {
        Recipe recipe;
        recipe.fields[1].push_back(std::move(name));
        input->recipes.push_back(std::move(recipe));
    }
    // Read before the return, because the braces are evaluated from left to right and `input` has
    // been moved from by the time `end` is used.
    const std::size_t end = input->recipes.size();
    return Part{std::move(input), 0, end, std::make_unique<NameEncoder>(), std::move(before)};
}

std::string numbered(int i) {
    std::string name = "b";
    name += std::to_string(i);
    return name;
}

TEST(PartEncoderTest, PartsComeBackInTheOrderGivenThoughLaterOnesAreDoneFirst) {
    PartEncoder encoder(4);
    encoder.add(partOf({"langsam", "a"}, {"vorher"}));
    for (int i = 0; i < 20; ++i) {
        encoder.add(partOf({numbered(i)}));
    }
    // Counts parts added and not yet taken, whether they are encoded or not.
    EXPECT_EQ(encoder.waiting(), 21u);
    const EncodedPart first = encoder.takeOldest();
    EXPECT_EQ(first.bytes, "langsam;a;");
    // The notes handed in with the part come before those of its recipes.
    EXPECT_EQ(first.notes, (convert::Notes{"vorher", "langsam", "a"}));
    EXPECT_EQ(first.recipes, 2u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(encoder.takeOldest().bytes, numbered(i) + ";");
    }
    EXPECT_EQ(encoder.waiting(), 0u);
}

TEST(PartEncoderTest, WhatAPartThrowsIsThrownWhereItIsTaken) {
    PartEncoder encoder(2);
    encoder.add(partOf({"a"}));
    encoder.add(partOf({"b", "wirft"}));
    encoder.add(partOf({"c"}));
    EXPECT_EQ(encoder.takeOldest().bytes, "a;");
    // The exception takes its part with it, including the "b;" already written, so the next call
    // returns "c;".
    EXPECT_THROW(encoder.takeOldest(), std::runtime_error);
    EXPECT_EQ(encoder.takeOldest().bytes, "c;");
}

TEST(PartEncoderTest, PartsNotTakenAreDroppedAtTheEnd) {
    const auto started = std::chrono::steady_clock::now();
    {
        // The inner block ends the encoder's life, so the time its destructor needs is measured
        // too.
        PartEncoder encoder(1);
        for (int i = 0; i < 5; ++i) {
            encoder.add(partOf({"langsam"}));
        }
    }
    // Encoding all five would take 250 ms; at most the one begun is finished.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
}

}  // namespace
}  // namespace rezepta::test
