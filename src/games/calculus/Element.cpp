#include "games/calculus/Element.hpp"
