// The slide show of every design file in the current directory.
#pragma once

namespace designer {

void ViewDesigns();

}  // namespace designer
