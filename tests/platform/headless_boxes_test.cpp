// Message boxes on the headless system: each is recorded with the button that answered it, its
// default button unless the test's hook answers otherwise.
#include <gtest/gtest.h>

#include "platform/system/system_headless.h"

namespace {

using namespace platform;

TEST(HeadlessBoxes, TheDefaultButtonAnswersUnlessTheHookSaysOtherwise) {
  HeadlessSystem sys;
  const struct {
    unsigned style;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, IDOK},      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys.MessageBox(0, "text", "caption", c.style), c.answer) << c.style;
    EXPECT_EQ(sys.boxes.back().answer, c.answer);
  }

  int seenDefault = 0;
  sys.onBox = [&](const HeadlessSystem::Box& box) {
    seenDefault = box.answer;
    return IDNO;
  };
  EXPECT_EQ(sys.MessageBox(0, "Quit?", "Korvanth", MB_YESNO), IDNO);
  EXPECT_EQ(seenDefault, IDYES);
  EXPECT_EQ(sys.boxes.back().text, "Quit?");
  EXPECT_EQ(sys.boxes.back().answer, IDNO);
}

}  // namespace
