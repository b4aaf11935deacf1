// Message channel, prompt, title, NEWS, EXAMPLE and the initial procedure line.
#include <gtest/gtest.h>

#include "interpreter/core/command_parser.h"
#include "interpreter/core/prompt.h"
#include "karven/core/handlers.h"
#include "karven/core/logmes.h"
#include "karven/core/message.h"
#include "karven/core/startup.h"
#include "karven_fixture.h"

namespace {

struct ChannelTest : KarvenTest {};

} // namespace

TEST_F(ChannelTest, LinesGoToTheTerminalAndTheMesFile) {
    karven_message.lunmes = 2;
    {
        karven_test::CaptureStdout cap;
        mimessage3("not open yet   ");
        EXPECT_EQ(cap.take(), "not open yet\n");
    }
    bool error = false;
    mioplm(5, error);
    karven_test::CaptureStdout cap;
    mimessage3("  text  ");
    mimessage3("");
    karven_message.mtext = "composed";
    mimessage4();
    EXPECT_EQ(cap.take(), "  text\n\ncomposed\n");
    zib_close(2);
    EXPECT_EQ(karven_test::read_file("OLVU.MES"), "opLM: The new MES file is OLVU.MES\n  text\n\ncomposed\n");
}

TEST_F(ChannelTest, PromptShowsTheKindOfData) {
    struct { int type; int nz; const char *prompt; } rows[] = {
        {-1, 0, "QV_ima> "}, {1, 0, "QV_sky> "}, {3, 0, "QV_poi> "},   {4, 1, "QV_map> "},
        {4, 2, "QV_cube> "}, {5, 0, "QV_foc> "}, {6, 0, "QV_cal> "},   {7, 0, "QV_track> "},
        {8, 0, "QV_Lis> "},  {9, 0, "QV_fm> "},  {0, 0, "OLVU> "},     {2, 0, "OLVU> "},
        {-2, 0, "OLVU> "},   {10, 0, "OLVU> "},
    };
    for (const auto &r : rows) {
        karven_tdhea.nrobstype = r.type;
        karven_dasrg.nz = r.nz;
        karven_defs.blank = "x";
        miprompt();
        const std::string p = r.prompt;
        EXPECT_EQ(karven_fnlm.prompt, karven_pad(p, 10));
        EXPECT_EQ(karven_fnlm.lblank, static_cast<int>(p.size()));
        std::string interpreter;
        qprompt_get(interpreter);
        EXPECT_EQ(interpreter.substr(0, p.size() - 2), p.substr(0, p.size() - 2));
        EXPECT_EQ(karven_defs.blank, std::string(32, ' '));
    }
}

TEST_F(ChannelTest, TitleShownOrSet) {
    karven_tdhea.title = karven_pad("Orion", 64);
    parse("SAY TITLE");
    int status = 0;
    karven_test::CaptureStdout cap;
    mititle(line_, status);
    EXPECT_EQ(cap.take(), "Orion\n");
    parse("SAY TITLE \"" + std::string(70, 'a') + "\"");
    mititle(line_, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(karven_tdhea.title, std::string(64, 'a'));
}

TEST_F(ChannelTest, News) {
    struct { const char *line; int lines; const char *first; } rows[] = {
        {"SAY", 6, nullptr}, {"SAY 2019", 15, "11.01.19"}, {"SAY 2018", 25, nullptr},
    };
    for (const auto &r : rows) {
        parse(r.line);
        bool error = false;
        karven_test::CaptureStdout cap;
        minews(line_, error);
        const std::string out = cap.take();
        EXPECT_FALSE(error);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), r.lines) << r.line;
        if (r.first) {
            EXPECT_EQ(out.rfind(r.first, 0), 0u);
        }
        for (std::size_t p = 0; p < out.size(); p = out.find('\n', p) + 1) {
            const std::string l = out.substr(p, out.find('\n', p) - p);
            // A dated change, or its continuation indented by nine blanks.
            EXPECT_TRUE(l.rfind("         ", 0) == 0 || (l.size() > 9 && l[2] == '.' && l[5] == '.' && l[8] == ' '))
                << l;
        }
    }
    for (auto [line, text] : {std::pair{"SAY 2017", "news: No news for 2017\n"},
                              std::pair{"SAY 2021", "news: No news for 2021\n"},
                              std::pair{"SAY 18", "news: No news for   18\n"}}) {
        parse(line);
        bool error = false;
        karven_test::CaptureStdout cap;
        minews(line_, error);
        EXPECT_EQ(cap.take(), text);
        EXPECT_FALSE(error);
    }
    parse("SAY \"abc\"");
    bool error = false;
    karven_test::CaptureStdout cap;
    minews(line_, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(cap.take().find("news:"), std::string::npos);
}

TEST_F(ChannelTest, InitialProcedureLineKeepsTheWholeName) {
    const std::string longname = "/tmp/" + std::string(200, 'd') + "/init.karven";
    EXPECT_EQ(karven_procedure_line(longname + "   "), "@ \"" + longname + "\"");
    karven_test::CaptureStdout cap;
    EXPECT_EQ(karven_procedure_line("/" + std::string(2100, 'd')), "");
    EXPECT_EQ(karven_procedure_line("/a\"b"), "");
    EXPECT_NE(cap.take().find("Can't run the initial procedure"), std::string::npos);
}
