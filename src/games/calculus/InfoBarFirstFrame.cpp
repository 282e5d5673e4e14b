#include "games/calculus/InfoBarFirstFrame.hpp"
