// The Help menu's four information boxes.
#pragma once

namespace designer {

void ShowHowToUseHelp();
void ShowMouseHelp();
void ShowAccessKeysHelp();
void ShowAboutBox();

}  // namespace designer
