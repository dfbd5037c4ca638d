// Start-up in both schemes, the main loop's keys and mouse, row 1's swap,
// strokes, New, the background repaint, the DOS prompt, Help and Exit.
#include <gtest/gtest.h>

#include "designer/designer_state.h"
#include "menu/menu.h"
#include "tests/designer/designer_fixture.h"

namespace {

using testing_harness::DesignCell;
using testing_harness::DesignerTest;
using testing_harness::DesignFileBytes;
using Key = platform::Key;

// Script steps are queued first and played back inside RunDesigner, so the order of the calls here
// is the order of events on screen. The checks are queued before StartInColor adds its answer,
// which is why they find the question still open; with the two swapped they would see the started
// designer instead. The run is meant to end by using up its script.
TEST_F(DesignerTest, StartUpAsksTheColourQuestionOverTheBar) {
    script().Then([&] {
        EXPECT_NE(run.Row(10).find("Vitrano 2.0"), std::string::npos);
        EXPECT_NE(run.Row(12).find("Text Mode Screen Designer For The EGA or Higher"),
                  std::string::npos);
        EXPECT_NE(run.Row(15).find("Help"), std::string::npos);
        EXPECT_NE(run.Row(17).find("Color"), std::string::npos);
        EXPECT_NE(run.Row(17).find("< Monochrome >"), std::string::npos);
        EXPECT_EQ(run.Cells(1, 62, 10), "(UNTITLED)");
        // The indicator has no character until the question is answered; the next test finds a
        // full block in the same place.
        EXPECT_EQ(run.Cells(1, 77, 3), "( )");
        // Behind the question everything is in the monochrome scheme, the
        // title and the indicator in the bar's colours.
        EXPECT_EQ(run.Attr(1, 3), 0x70);
        EXPECT_EQ(run.Attr(1, 62), 0x70);
        EXPECT_EQ(run.Attr(1, 78), 0x70);
        EXPECT_EQ(run.Attr(2, 1), 0x0F);
    });
    StartInColor();
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST(DesignerStartUp, ScreenInBothSchemes) {
    struct Case {
        bool color;
        uint8_t barAttr, titleAttr, indicatorAttr, designAttr, foreColorTitleAttr, typedAttr;
    } cases[] = {
        {true, 0x30, 0x30, 0x17, 0x1F, 0x30, 0x17},
        {false, 0x70, 0x70, 0x07, 0x0F, 0x78, 0x07},
    };
    for (const Case& c : cases) {
        testing_harness::HeadlessRun fresh;
        fresh.script()
            .Press(c.color ? Key::kEnter : Key::kEscape)
            .Then([&] {
                SCOPED_TRACE(c.color ? "colour" : "monochrome");
                EXPECT_EQ(fresh.Row(1).substr(0, 61),
                          "  File  Char  F-Clr  B-Clr  Mode  Font  Help  Edit  Share    ");
                EXPECT_EQ(fresh.Attr(1, 3), c.barAttr);
                EXPECT_EQ(fresh.Attr(1, 15), c.foreColorTitleAttr);
                EXPECT_EQ(fresh.Row(1).substr(61, 10), "(UNTITLED)");
                EXPECT_EQ(fresh.Attr(1, 62), c.titleAttr);
                EXPECT_EQ(fresh.Row(1).substr(76, 5), "(█)");
                EXPECT_EQ(fresh.Attr(1, 77), c.titleAttr);
                EXPECT_EQ(fresh.Attr(1, 78), c.indicatorAttr);
                EXPECT_EQ(fresh.Attr(1, 79), c.titleAttr);
                EXPECT_EQ(fresh.Attr(2, 1), c.designAttr);
                EXPECT_EQ(fresh.Attr(25, 80), c.designAttr);
                EXPECT_EQ(fresh.machine.cursor.row, 2);
                EXPECT_EQ(fresh.machine.cursor.column, 1);
                EXPECT_TRUE(fresh.machine.cursor.visible);
                EXPECT_EQ(fresh.machine.typematicDelay, 0);
                EXPECT_EQ(fresh.machine.typematicRate, 0);
            })
            .Type("A")
            .Then([&] { EXPECT_EQ(fresh.Attr(2, 1), c.typedAttr); });
        fresh.Run([] { designer::StartDesigner(); });
    }
}

TEST(DesignerMenus, PullDownsShowEveryAccessLetterInTheSchemesColours) {
    // The letters of each menu's entries from top to bottom, dividers left
    // out; in monochrome Right passes over the disabled F-Clr and B-Clr.
    const char *file = "NOSABCBABBTGDImPVx", *chars = "123456EFCSNT", *mode = "MSDLRiEpaCHgTBFok",
               *font = "CrHLEOTSmFF", *help = "HMKyi", *edit = "uCPTDLBFOS";
    struct Scheme {
        bool color;
        uint8_t text, letter, highlight, highlightLetter;
        std::vector<const char*> menus;
    } schemes[] = {
        {true,
         0x30,
         0x34,
         0x0F,
         0x0C,
         {file, chars, "RBGCBYMWdnurtk", "BuGRCrMW", mode, font, help, edit}},
        {false, 0x70, 0x7F, 0x07, 0x0F, {file, chars, mode, font, help, edit}},
    };
    for (const Scheme& scheme : schemes) {
        testing_harness::HeadlessRun run;
        run.script().Press(scheme.color ? Key::kEnter : Key::kEscape);
        for (size_t menuIndex = 0; menuIndex < scheme.menus.size(); ++menuIndex) {
            run.script().Alt('F');
            for (size_t i = 0; i < menuIndex; ++i) run.script().Press(Key::kRight);
            run.script().Then([&, menuIndex] {
                SCOPED_TRACE(scheme.menus[menuIndex]);
                const int left = static_cast<int>(run.Row(2).find("┌"));
                ASSERT_GE(left, 0);
                std::string found;
                for (int row = 3; run.Char(row, left + 1) != 0xC0; ++row) {
                    if (run.Char(row, left + 1) == 0xC3) continue;  // a divider
                    for (int column = left + 2; run.Char(row, column) != 0xB3; ++column) {
                        const uint8_t a = run.Attr(row, column);
                        const bool highlighted = row == 3;  // the first entry
                        if (a == (highlighted ? scheme.highlightLetter : scheme.letter))
                            found += static_cast<char>(run.Char(row, column));
                        else
                            EXPECT_EQ(a, highlighted ? scheme.highlight : scheme.text)
                                << row << "," << column;
                    }
                }
                EXPECT_EQ(found, scheme.menus[menuIndex]);
            });
            run.script().Press(Key::kEscape);
        }
        run.Run([] { designer::StartDesigner(); });
    }
}

TEST_F(DesignerTest, CharAndColourEntriesSetTheirValues) {
    // Each entry reached with Down from the top (dividers are passed over);
    // the indicator then shows drawChar in foreColor on backColor.
    struct Menu {
        // Number of Right presses from File: 1 is Char, 2 is F-Clr and 3 is B-Clr in the colour
        // scheme.
        int rightOfFile;
        std::vector<std::pair<uint8_t, uint8_t>> indicator;  // character, attribute per entry
    } menus[] = {
        {1,
         {{219, 0x17},
          {176, 0x17},
          {177, 0x17},
          {178, 0x17},
          {215, 0x17},
          {216, 0x17},
          {255, 0x17},
          {255, 0x17},
          {255, 0x17}}},
        {2,
         {{255, 0x14},
          {255, 0x11},
          {255, 0x12},
          {255, 0x13},
          {255, 0x16},
          {255, 0x1E},
          {255, 0x15},
          {255, 0x1F},
          {255, 0x1C},
          {255, 0x1B},
          {255, 0x19},
          {255, 0x1A},
          {255, 0x1D},
          {255, 0x10}}},
        {3,
         {{255, 0x00},
          {255, 0x10},
          {255, 0x20},
          {255, 0x40},
          {255, 0x30},
          {255, 0x60},
          {255, 0x50},
          {255, 0x70}}},
    };
    StartInColor();
    // All menus are tried in one run, so each starts from what the one before left behind. Char
    // ends on 255, which is why the colour tables expect 255 throughout, and F-Clr ends on black,
    // so the B-Clr attributes all end in 0. Reordering the tables or their entries changes the
    // expected values.
    for (const Menu& m : menus) {
        for (size_t entry = 0; entry < m.indicator.size(); ++entry) {
            OpenRightOfFile(m.rightOfFile);
            for (size_t i = 0; i < entry; ++i) script().Press(Key::kDown);
            // entry is copied because these callbacks run in RunDesigner, when the loop counter is
            // gone.
            script().Press(Key::kEnter).Then([&, entry] {
                SCOPED_TRACE(testing::Message()
                             << "menu " << m.rightOfFile << " entry " << entry + 1);
                EXPECT_EQ(run.Char(1, 78), m.indicator[entry].first);
                EXPECT_EQ(run.Attr(1, 78), m.indicator[entry].second);
            });
        }
    }
    RunDesigner();
}

TEST_F(DesignerTest, MonochromeSkipsTheColourMenus) {
    // From Char, Right passes the disabled F-Clr and B-Clr and opens Mode.
    StartInMonochrome();
    // Two Right presses lead to Mode here, though in colour the same count opens F-Clr.
    ChooseRightOfFile(2, 'M').Then(
        [&] { EXPECT_NE(run.Screen().find("Mouse mode already on."), std::string::npos); });
    script().Press(Key::kEnter);
    RunDesigner();
}

TEST_F(DesignerTest, TypingWritesOnlyCodes34To136) {
    StartInColor();
    // '"' (34), '!' (33), 'ê' (136), 'ë' (137), '~', and keys that do nothing.
    script()
        .Type("\"!ê")
        .Type("ë~")
        .Press(Key::kEnter)
        .Press(Key::kBackspace)
        .Press(Key::kEscape)
        .Press(Key::kF12);  // F1 is the key reference
    // Ctrl-X is Exit: the design has changed, so it asks first; Cancel
    // (Escape) goes back to the design with nothing lost.
    script().Ctrl('X').Then(
        [&] { EXPECT_NE(run.Screen().find("Save changes to UNTITLED?"), std::string::npos); });
    script().Press(Key::kEscape).Type("K").Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 5), "\"\x88~K ");
        EXPECT_EQ(run.Attr(2, 2), 0x17);
        EXPECT_EQ(run.machine.cursor.row, 2);
        EXPECT_EQ(run.machine.cursor.column, 5);
    });
    // After the bar was left with Escape, typing is in the drawing colours.
    script().Alt('F').Press(Key::kEscape).Type("m").Then([&] {
        EXPECT_EQ(run.Char(2, 5), 'm');
        EXPECT_EQ(run.Attr(2, 5), 0x17);
    });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DesignerTest, ArrowsStopAtTheDesignEdges) {
    StartInColor();
    auto press = [&](Key key, int times) {
        for (int i = 0; i < times; ++i) script().Press(key);
    };
    // The expected position is copied into the callback, since the parameters are gone by the time
    // the script is played.
    auto expectCursor = [&](int row, int column) {
        script().Then([&, row, column] {
            EXPECT_EQ(run.machine.cursor.row, row);
            EXPECT_EQ(run.machine.cursor.column, column);
            EXPECT_TRUE(run.machine.cursor.visible);
        });
    };
    press(Key::kUp, 2);
    press(Key::kLeft, 1);
    expectCursor(2, 1);  // the bar's row is not the design's
    // More presses than the way is long: 79 would reach column 80 from 1, and 23 would reach row
    // 25 from 2. The surplus shows that the cursor stops instead of wrapping.
    press(Key::kRight, 81);
    press(Key::kDown, 25);
    expectCursor(25, 80);
    script().Type(" ");  // the design's row 1 comes on screen
    press(Key::kUp, 25);
    expectCursor(1, 80);
    RunDesigner();
}

TEST_F(DesignerTest, RowOneSwapsBySpaceBarAndRightButton) {
    StartInColor();
    std::string barText, barAttributes;
    script().Then([&] {
        barText = run.Row(1);
        barAttributes = run.Attributes().substr(0, 160);
    });
    script().Type(" ").Then([&] {
        EXPECT_EQ(run.Row(1), std::string(80, ' '));  // the blank design row
        EXPECT_EQ(run.Attr(1, 62), 0x1F);
        EXPECT_EQ(menu::MenuBarEnabled(), 0);
    });
    script().Press(Key::kUp).Type("Z").AltTap().Then([&] {
        EXPECT_EQ(run.Char(1, 1), 'Z');  // row 1 is paintable, and Alt opened nothing
        EXPECT_EQ(run.Row(2), std::string(80, ' '));
        // The change mark goes to the hidden bar, not onto the design's row.
        EXPECT_EQ(run.Row(1), "Z" + std::string(79, ' '));
    });
    // Z changed the design: the bar marks it beside the name.
    const auto marked = [&] { return barText.substr(0, 71) + "*" + barText.substr(72); };
    script().Type(" ").Then([&] {
        EXPECT_EQ(run.Row(1), marked());
        EXPECT_EQ(run.Attributes().substr(0, 160), barAttributes);
    });
    // One right press swaps once, and a press on row 1 swaps nothing.
    script().Click(5, 5, platform::kRightButton).Then([&] {
        EXPECT_EQ(run.Row(1), "Z" + std::string(79, ' '));
    });
    script().Click(1, 5, platform::kRightButton).Then([&] { EXPECT_EQ(run.Char(1, 1), 'Z'); });
    script().Click(5, 5, platform::kRightButton).Then([&] { EXPECT_EQ(run.Row(1), marked()); });
    EXPECT_EQ(RunDesigner().reason, platform::kScriptExhausted);
}

TEST_F(DesignerTest, StrokesPaintEveryCellThePointerPasses) {
    StartInColor();
    script().Drag(5, 5, {{5, 6}, {5, 9}}).Then([&] {
        EXPECT_EQ(run.Cells(5, 1, 12), "    \xDB\xDB\xDB\xDB\xDB   ");
        EXPECT_EQ(run.Attr(5, 5), 0x17);
        EXPECT_FALSE(run.machine.cursor.visible);
        EXPECT_EQ(run.machine.cursor.column, 10);
    });
    // Erase Mode paints character 255, not a blank.
    Choose('C', 'E').Drag(6, 1, {}).Then([&] {
        EXPECT_EQ(run.Char(6, 1), 255);
        EXPECT_EQ(run.Char(1, 78), 255);  // the indicator follows
    });
    // A press on row 1 opens the bar; nothing is painted, not even on release.
    std::string before;
    script().Then([&] { before = run.Screen(); }).Click(1, 3).Then([&] {
        EXPECT_EQ(run.Cells(2, 1, 3), "\xDA\xC4\xC4");  // File's pull-down
    });
    script().Press(Key::kEscape).Then([&] { EXPECT_EQ(run.Screen(), before); });
    // A choice made with the mouse paints nothing where the button is let go;
    // the cursor goes to where the bar was pressed, and typing there cannot
    // write over the bar.
    script().Drag(1, 9, {{4, 9}}).Then([&] {
        EXPECT_EQ(run.Char(1, 78), 176);  // Favorite 2
        EXPECT_EQ(run.Char(4, 9), ' ');
        EXPECT_EQ(run.machine.cursor.row, 1);
        EXPECT_EQ(run.machine.cursor.column, 9);
        EXPECT_TRUE(run.machine.PointerShown());
        before = run.Screen();
    });
    script().Type("A").Then([&] { EXPECT_EQ(run.Screen(), before); });
    script().Press(Key::kDown).Type("A").Then([&] { EXPECT_EQ(run.Char(2, 9), 'A'); });
    RunDesigner();
}

TEST_F(DesignerTest, RowOnePaintedWithAStrokeSurvivesSwapRepaintAndSave) {
    StartInColor();
    script()
        .Type(" ")
        .Drag(1, 5, {{1, 6}})
        .Type(" ");             // paint on the design's row 1, then the bar back
    ChooseRightOfFile(3, 'G');  // B-Clr Green
    // The background was changed while row 1 was hidden behind the bar. Finding 0x27 instead of
    // the painted 0x17 shows that the repaint reaches the hidden row too.
    script().Type(" ").Then([&] {
        EXPECT_EQ(run.Cells(1, 4, 4), " \xDB\xDB ");
        EXPECT_EQ(run.Attr(1, 5), 0x27);
    });
    // The bar has to be back before Alt-F, because Alt opens nothing while the design's row 1 is
    // shown.
    script().Type(" ");
    script().Alt('F').Type("A").Type("ROW").Press(Key::kEnter).Press(Key::kEnter);
    RunDesigner();
    const std::string bytes = dir.Read("ROW.VTD");
    // An assertion, since the indexing below needs the full length.
    ASSERT_EQ(bytes.size(), 4061u);
    // Cells start at byte 57 with two bytes each, character then attribute. Column 5 is four cells
    // in, so its character is at 57 + 8 = 65 and its attribute at 66.
    EXPECT_EQ(static_cast<uint8_t>(bytes[57 + 2 * 4]), 0xDB);  // row 1, column 5
    EXPECT_EQ(static_cast<uint8_t>(bytes[57 + 2 * 4 + 1]), 0x27);
    EXPECT_EQ(bytes[57 + 2 * 3], ' ');
}

TEST_F(DesignerTest, NewAfterALongNamedDesign) {
    dir.Write("ABCDEFGH.VTD", DesignFileBytes("ABCDEFGH.VTD", 0x4E, {{3, 3, 'X', 0x4E}}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_EQ(run.Row(1).substr(61, 14), "(ABCDEFGH.VTD)");
        EXPECT_EQ(run.Char(3, 3), 'X');
    });
    ChooseRightOfFile(2, 'Y');  // yellow text
    Choose('F', 'N').Then([&] {
        EXPECT_EQ(run.Row(1).substr(61, 14), "(UNTITLED)    ");
        EXPECT_EQ(run.Row(3), std::string(80, ' '));
        EXPECT_EQ(run.Attr(3, 3), 0x1E);
        EXPECT_EQ(run.Attr(1, 78), 0x1E);
    });
    // The repaint is a change: marked beside the name.
    ChooseRightOfFile(3, 'G').Then([&] { EXPECT_EQ(run.Row(1).substr(61, 14), "(UNTITLED)*   "); });
    // Untitled again: Save asks for Save As.
    Choose('F', 'S').Then(
        [&] { EXPECT_NE(run.Screen().find("Select Save As."), std::string::npos); });
    script().Press(Key::kEnter);
    RunDesigner();
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"ABCDEFGH.VTD"}));
}

TEST_F(DesignerTest, BackgroundRepaintKeepsCharactersAndForegrounds) {
    // A loaded design with a blinking cell and a coloured row 1.
    dir.Write("PAINT.VTD",
              DesignFileBytes("PAINT.VTD", 0x07, {{5, 5, 'Q', 0x9E}, {1, 1, 'T', 0x4C}}, 0));
    StartInColor();
    Choose('F', 'O').Press(Key::kEnter).Press(Key::kEnter);
    ChooseRightOfFile(3, 'U').Then([&] {  // B-Clr Blue
        EXPECT_EQ(run.Char(5, 5), 'Q');
        // From 0x9E the foreground E is kept and the whole high digit becomes 1, so the blink bit
        // goes along with the old background.
        EXPECT_EQ(run.Attr(5, 5), 0x1E);
        EXPECT_EQ(run.Attr(25, 80), 0x17);
        EXPECT_EQ(run.Row(1).substr(61, 11), "(PAINT.VTD)");
    });
    script().Type(" ").Then([&] {
        EXPECT_EQ(run.Char(1, 1), 'T');
        EXPECT_EQ(run.Attr(1, 1), 0x1C);
    });
    RunDesigner();
}

TEST_F(DesignerTest, DosPromptRestoresTheWholeScreen) {
    StartInColor();
    std::string screen, attributes;
    script().Type("ABC").Then([&] {
        screen = run.Screen();
        attributes = run.Attributes();
    });
    run.backend.shell = [&](platform::Machine& m) {
        EXPECT_EQ(run.Row(1).substr(0, 33), "Type 'Exit' to return to Vitrano.");
        EXPECT_EQ(run.Attr(1, 1), 0x07);
        // Overwrites characters and attributes alike, so the screen can come back only from a copy
        // taken before the shell ran.
        m.videoMemory.fill(0x41);  // what the shell left on the screen
        return 0;
    };
    Choose('F', 'D').Then([&] {
        EXPECT_EQ(run.backend.shellRuns(), 1);
        EXPECT_EQ(run.Screen(), screen);
        EXPECT_EQ(run.Attributes(), attributes);
    });
    RunDesigner();
}

TEST_F(DesignerTest, AShellThatCannotStartIsReported) {
    StartInColor();
    // A result of -1 means that the shell did not start, where the test above returns 0.
    run.backend.shell = [](platform::Machine&) { return -1; };
    Choose('F', 'D').Then([&] {
        EXPECT_NE(run.Screen().find("The command interpreter could not be started."),
                  std::string::npos);
    });
    RunDesigner();
}

TEST_F(DesignerTest, AMachineWithoutAShellSaysSoAndLeavesTheDesign) {
    StartInColor();
    run.backend.shellMissing = "This page has no command interpreter.";
    std::string screen, attributes;
    script().Type("ABC").Then([&] {
        screen = run.Screen();
        attributes = run.Attributes();
    });
    Choose('F', 'D').Then([&] {
        EXPECT_NE(run.Screen().find("This page has no command interpreter."), std::string::npos);
    });
    script().Press(Key::kEnter).Then([&] {
        // The message replaces the attempt: the shell is not called at all, unlike in the test
        // above, where it is tried and fails.
        EXPECT_EQ(run.backend.shellRuns(), 0);
        EXPECT_EQ(run.Screen(), screen);
        EXPECT_EQ(run.Attributes(), attributes);
    });
    RunDesigner();
}

TEST_F(DesignerTest, TheMachineHearsOfUnsavedWork) {
    StartInColor();
    script().Then([&] { EXPECT_FALSE(run.machine.unsavedWork); });
    // A background choice repaints the design and so counts as a change, even though nothing was
    // typed. Saving under a name clears the mark again.
    ChooseRightOfFile(3, 'G').Then([&] { EXPECT_TRUE(run.machine.unsavedWork); });
    Choose('F', 'A').Type("WORK").Press(Key::kEnter).Press(Key::kEnter).Then([&] {
        EXPECT_FALSE(run.machine.unsavedWork);
    });
    RunDesigner();
}

TEST_F(DesignerTest, HelpBoxesShowTheirTextAndLeaveTheDesign) {
    struct Case {
        char item;
        int row;
        const char* text;
        int pages = 1;  // each closed by Enter
    } cases[] = {
        {'H', 3, "│ Type at the text cursor; the arrow keys move it.", 4},
        {'M', 6, "│                      Using the Mouse"},
        {'K', 5, "│                        Access Keys"},
        {'I', 4, "│Vitrano 2.0"},
    };
    StartInColor();
    std::string design;
    script().Type("HELP").Then([&] { design = run.Screen(); });
    for (const Case& c : cases) {
        Choose('H', c.item).Then([&] {
            SCOPED_TRACE(c.text);
            EXPECT_NE(run.Row(c.row).find(c.text), std::string::npos) << run.Row(c.row);
            EXPECT_NE(run.Screen().find("OK"), std::string::npos);
            EXPECT_TRUE(run.machine.PointerShown());
        });
        for (int page = 0; page < c.pages; ++page) script().Press(Key::kEnter);
        script().Then([&] { EXPECT_EQ(run.Screen(), design); });
    }
    RunDesigner();
}

TEST_F(DesignerTest, ExitClearsTheScreenAndEnds) {
    StartInColor();
    script().Type("XYZ");
    // One Tab moves from the first button to No, so the design is dropped without asking for a
    // file name.
    Choose('F', 'X').Press(Key::kTab).Press(Key::kEnter);  // No to "Save changes to UNTITLED?"
    const platform::ProgramEnd end = RunDesigner();
    EXPECT_EQ(end.status, 0);
    // Tells a real exit from a run that merely used up its script, which would give
    // kScriptExhausted.
    EXPECT_EQ(end.reason, "Exit");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.Row(row), std::string(80, ' '));
    EXPECT_EQ(run.Attr(12, 40), 0x0F);
}

}  // namespace

namespace {

TEST(DesignerWithoutMouse, WorksFromTheKeyboardAndCommandsLeaveTheCursorInPlace) {
    // The argument false makes a machine without a mouse.
    testing_harness::HeadlessRun run(false);
    // The 2 picks the second Char entry, character 176, and closes the menu, so the C after it is
    // design text. It lands in column 3, right after AB: a command given by keyboard leaves the
    // cursor where it was, while one given by mouse moves it to the place pressed.
    run.script().Press(platform::Key::kEnter).Type("AB").Alt('C').Type("2").Type("C").Then([&] {
        EXPECT_EQ(run.Row(2).substr(0, 3), "ABC");
        EXPECT_EQ(run.Char(1, 78), 176);
        EXPECT_TRUE(run.machine.cursor.visible);
    });
    EXPECT_EQ(run.Run([] { designer::StartDesigner(); }).reason, platform::kScriptExhausted);
}

}  // namespace

namespace {

// Alt with a letter that titles share steps through them (File, F-Clr, Font,
// File again); B-Clr answers to B. The item letter then shows which menu is
// open; the disabled colour menus are passed over in monochrome.
TEST_F(DesignerTest, AltWithASharedLetterStepsThroughItsTitles) {
    const struct {
        bool color;
        std::string titles;  // the letters pressed with Alt
        char item;
        int16_t designer::DrawState::*setting;
        int16_t value;
    } cases[] = {
        {true, "FF", 'Y', &designer::DrawState::foreColor, 14},     // F-Clr: Yellow
        {true, "FFF", 'H', &designer::DrawState::fontNumber, 3},    // Font: Helvetica
        {true, "B", 'M', &designer::DrawState::backColor, 5},       // B-Clr: Magenta
        {true, "FFFFF", 'Y', &designer::DrawState::foreColor, 14},  // round to F-Clr again
        {false, "FF", 'H', &designer::DrawState::fontNumber, 3},
    };
    for (const auto& c : cases) {
        c.color ? StartInColor() : StartInMonochrome();
        for (const char title : c.titles) script().Alt(title);
        bool chosen = false;
        script().Type(std::string(1, c.item)).Then([&] {
            chosen = true;
            EXPECT_EQ(designer::State().draw.*c.setting, c.value) << c.titles << c.item;
        });
        RunDesigner();
        EXPECT_TRUE(chosen) << c.titles << c.item;
    }
    // Four presses come back to File, whose Exit ends the program.
    StartInColor();
    for (int n = 0; n < 4; ++n) script().Alt('F');
    script().Type("x");
    EXPECT_EQ(RunDesigner().reason, "Exit");
}

}  // namespace
