#include "games/calculus/RewardedButtonVisibility.hpp"
