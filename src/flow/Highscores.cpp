#include "flow/Highscores.hpp"

#include <string>

#include "platform/Store.hpp"

namespace mt {

void Highscores::LoadScores() {
    // The menu is built anew after every game, so reading once on start keeps these current.
    calculus->text = "Calculus : " + std::to_string(Store::GetInt("CalculusHighScore"));
    flash->text = "Flash : " + std::to_string(Store::GetInt("FlashHighScore"));
    shopping->text = "Shopping : " + std::to_string(Store::GetInt("ShoppingHighScore"));
}

}  // namespace mt
