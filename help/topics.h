// The manual's topics: the line of the shipped manual at which each begins
// and its title as the topic index lists it. Every screen opens F1 at one
// of these lines, so this table is the only place they are written. The
// topic index lists the manual proper's topics only; the later screens'
// topics stand after its line 356.
#pragma once

#include <array>
#include <cstdint>

// clang-format off
enum class Topic : int {
  Introduction, Requirements, Features, Starting,
  AccountIndex, AddingAccount, EditingAccount, DeletingAccount,
  Register, AddingTransaction, DateEntry, TypeEntry, DescriptionEntry, AmountEntry,
  EditingTransaction, DeletingTransaction, Printing, Searching,
  Quitting,
  CardsOverview, MonthlyPicture,
};
// clang-format on

struct TopicEntry {
  int16_t line;
  const char* title;
};

constexpr int kTopicCount = 21;
// The first 19, in lines 1..356, are the ones the topic index lists.
constexpr int kIndexedTopicCount = 19;
constexpr std::array<TopicEntry, kTopicCount> kTopics = {{
    {1, "Introduction"},
    {16, "Program Requirements"},
    {31, "Program Features"},
    {102, "Starting the Program"},
    {147, "The Account Index Screen"},
    {162, "  Adding   an Account"},
    {177, "  Editing  an Account"},
    {192, "  Deleting an Account"},
    {207, "The Account Register Screen"},
    {222, "  Adding   a Transaction"},
    {237, "    Date Entry"},
    {244, "    Type Entry"},
    {251, "    Description Entry"},
    {265, "    Amount Entry"},
    {280, "  Editing  a Transaction"},
    {295, "  Deleting a Transaction"},
    {310, "  Printing  the Account Register"},
    {325, "  Searching the Account Register"},
    {341, "Quitting the Program"},
    {357, "The Cards Overview"},
    {377, "The Monthly Picture"},
}};

// The manual line at which a topic begins.
constexpr int16_t TopicLine(Topic topic) { return kTopics[static_cast<int>(topic)].line; }
