// The --expect file read into names: a group listing as `net group ... >
// FILE` saves it, known by its dashed line and its NAME$ members in any
// language, and the one-name-a-line list, which a dashed line alone does not
// turn into a listing.

#include "report/expected_machines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_case_name.h"

namespace {

const std::string Dashes(79, '-');

// The listing of a group, as an English Windows 2000 prints it, around the
// member lines given.
std::string GroupListing(const std::string& member_lines) {
  return "The request will be processed at a domain controller for domain CORP.\n"
         "\n"
         "Group name     Domain Computers\n"
         "Comment        All workstations and servers joined to the domain\n"
         "\n"
         "Members\n"
         "\n" +
         Dashes + "\n" + member_lines + "The command completed successfully.\n\n";
}

const std::string Sample = GroupListing(
    "PC-0001$                 PC-0002$                 PC-0003$\n"
    "PC-0004$\n");
const std::vector<std::string> SampleNames = {"PC-0001", "PC-0002", "PC-0003", "PC-0004"};

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Utf16LittleEndian(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

struct ExpectTextCase {
  const char* name;
  std::string text;
  std::vector<std::string> names;
  std::vector<std::size_t> problem_lines = {};  // the lines that give no name
};
void PrintTo(const ExpectTextCase& c, std::ostream* out) {
  *out << c.name;
}

class ExpectText : public ::testing::TestWithParam<ExpectTextCase> {};

TEST_P(ExpectText, GivesTheNames) {
  const ExpectedMachines expected = ParseExpectedMachines(GetParam().text);
  EXPECT_EQ(expected.names, GetParam().names);
  std::vector<std::size_t> problem_lines;
  for (const ExpectProblem& problem : expected.problems) {
    EXPECT_NE(problem.why.find(": "), std::string::npos) << "says what to do: " << problem.why;
    problem_lines.push_back(problem.line);
  }
  EXPECT_EQ(problem_lines, GetParam().problem_lines);
}

INSTANTIATE_TEST_SUITE_P(
    GroupListings, ExpectText,
    ::testing::Values(
        ExpectTextCase{"english", Sample, SampleNames},
        ExpectTextCase{"one_member", GroupListing("PC-0001$\n"), {"PC-0001"}},
        ExpectTextCase{"three_members_on_one_line",
                       GroupListing("PC-0001$                 PC-0002$                 PC-0003$\n"),
                       {"PC-0001", "PC-0002", "PC-0003"}},
        ExpectTextCase{"crlf_line_ends", WithCrLf(Sample), SampleNames},
        ExpectTextCase{"utf16_with_byte_order_mark", Utf16LittleEndian(WithCrLf(Sample)),
                       SampleNames},
        ExpectTextCase{"utf8_with_byte_order_mark", "\xEF\xBB\xBF" + Sample, SampleNames},
        // Header and closing line in another language, in the console's code
        // page (0x84: a-umlaut in code page 850).
        ExpectTextCase{"german_in_code_page_850",
                       "Die Anforderung wird auf einem Dom\x84nencontroller f\x81r die Dom\x84ne "
                       "CORP bearbeitet.\n\nGruppenname     Dom\x84nencomputer\n\nMitglieder\n\n" +
                           Dashes + "\nPC-0001$                 PC-0002$\n" +
                           "Der Befehl wurde erfolgreich ausgef\x81hrt.\n",
                       {"PC-0001", "PC-0002"}},
        // Two groups' listings saved into one file: the members of both.
        ExpectTextCase{"two_listings_one_after_the_other",
                       Sample + GroupListing("DC-01$                   DC-02$\n"),
                       {"PC-0001", "PC-0002", "PC-0003", "PC-0004", "DC-01", "DC-02"}},
        ExpectTextCase{"blank_line_after_the_dashes", GroupListing("\nPC-0001$\n"), {"PC-0001"}},
        // A group without members: its header and closing line are no names.
        ExpectTextCase{"no_member", GroupListing(""), {}},
        ExpectTextCase{"no_member_in_another_language",
                       "Gruppenname     Dom\x84nencomputer\r\n\r\nMitglieder\r\n\r\n" + Dashes +
                           "\r\nDer Befehl wurde erfolgreich ausgef\x81hrt.\r\n\r\n",
                       {}},
        ExpectTextCase{"no_member_then_members", GroupListing("") + Sample, SampleNames},
        ExpectTextCase{"members_then_no_member", Sample + GroupListing(""), SampleNames},
        ExpectTextCase{"a_member_no_computer_can_be",
                       GroupListing("PC-0001$   PC-LONGER-THAN-15$\n"),
                       {"PC-0001"},
                       {9}}),
    CaseName());

// Lists of one name a line keep their reading: a dashed line is no listing,
// though no name either.
INSTANTIATE_TEST_SUITE_P(
    NameLists, ExpectText,
    ::testing::Values(
        ExpectTextCase{"dashed_comment_line",
                       "# the lab\n# " + Dashes + "\nPC-0001\r\nPC-0002  # by the door\n",
                       {"PC-0001", "PC-0002"}},
        ExpectTextCase{"dashed_line_before_plain_names",
                       "PC-0001\n" + Dashes + "\nPC-0002\n",
                       {"PC-0001", "PC-0002"},
                       {2}},
        ExpectTextCase{"dashed_line_last", "PC-0001$\n" + Dashes + "\n", {"PC-0001$"}, {2}},
        ExpectTextCase{
            "dollar_names_without_a_dashed_line", "PC-0001$\nPC-0002$\n", {"PC-0001$", "PC-0002$"}},
        ExpectTextCase{"dashed_line_before_a_line_with_one_plain_word",
                       Dashes + "\nPC-0001$ PC-02\n",
                       {"PC-0001$ PC-02"},
                       {1}},
        ExpectTextCase{
            "dashed_line_before_a_last_plain_name", Dashes + "\nPC-0001\n", {"PC-0001"}, {1}}),
    CaseName());

// Lines that give no name a computer can have: each named, none dropped
// unsaid; the lines around them still give theirs.
INSTANTIATE_TEST_SUITE_P(
    Problems, ExpectText,
    ::testing::Values(
        ExpectTextCase{"nothing_before_the_first_dot", "PC-0001\n.PC-0003\n", {"PC-0001"}, {2}},
        ExpectTextCase{"empty_quotes", "\"\" PC-0004\nPC-0001\n", {"PC-0001"}, {1}},
        ExpectTextCase{"blank_quotes", "\"  \"\n", {}, {1}},
        ExpectTextCase{"more_after_the_quoted_name", "\"PC-0001\" PC-0002\n", {}, {1}},
        ExpectTextCase{"comment_after_the_quoted_name", "\"PC-0001\" # lab\n", {"PC-0001"}},
        ExpectTextCase{"name_too_long", "PC-0001\r\nPC-LONGER-THAN-15\r\n", {"PC-0001"}, {2}},
        ExpectTextCase{"name_turned_around",
                       "PC-\xE2\x80\xAE"
                       "2400\n",
                       {},
                       {1}},
        ExpectTextCase{"name_with_a_character_no_computer_name_holds", "PC*1\n", {}, {1}},
        ExpectTextCase{"comments_and_blank_lines_are_no_problem", "# lab\n\n   \n\t# x\n", {}}),
    CaseName());

}  // namespace
