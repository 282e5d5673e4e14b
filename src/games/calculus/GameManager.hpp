#pragma once
#include <array>
#include <string>
#include <vector>

#include "games/calculus/Element.hpp"
#include "platform/Object.hpp"
#include "platform/Ui.hpp"

namespace mt {

// Builds one picture-equation puzzle when its scene starts: the sign rows, the pictures with their
// hidden values, the row results in the number boxes and the solution of the last row. Every frame
// it ends the game when the clock has run out and leaves it on the back key.
class GameManager : public ComponentOf<GameManager> {
public:
    std::vector<Ref<SceneObject>> elementTemplates;
    std::vector<Ref<SceneObject>> elementLogicGhostTemplates;
    std::vector<Ref<SceneObject>> elementLogicGhostStuffTemplates;
    Ref<SceneObject> elementSignPlus;
    Ref<SceneObject> elementSignMinus;
    Ref<SceneObject> elementSignMultiplication;
    Ref<SceneObject> elementSignEqual;
    Ref<SceneObject> elementSignQuestionMark;
    Ref<SceneObject> numberBox1;
    Ref<SceneObject> numberBox2;
    Ref<SceneObject> numberBox3;
    int difficult = 0;
    int solution = 0;
    bool debug = true;
    Ref<SceneObject> firstElement;
    Ref<SceneObject> secondElement;
    Ref<SceneObject> thirdElement;
    Ref<SceneObject> tempElement;
    // Sign codes of the rows: 1 "+", 2 "*", 3 "-".
    std::array<int, 8> sign{};
    std::vector<Ref<Element>> elementList;
    bool logic = false;

    void Start() override;
    void Update() override;

    void GetDifficult();
    void CreateElementsAndSigns();
    void SignArrayInit();
    void GenerateElements(int maxRows, int maxColumns);
    void CreateElement(int i, int j, float x, float y, int maxRows, int maxColumns);
    void CreateSign(float x, float y, const std::string& signText);
    void CreateBoxNumber(float x, float y, int i);

    Ref<SceneObject> GetRandomElement();
    Ref<SceneObject> GetLogicElement(const std::string& str, int row, int j);
    void GetNewValueForElement(SceneObject& element, const std::string& str);
    void LogElementValue(const std::string& str, SceneObject& element, int i, int j);

    void CalculateLogic();
    void CalculateNumberText(Text& numberText, const std::string& ele);
    void CalculateSolution();

    void ShowScore();
    void RestartLevel();

    // Whether the template arrays hold enough distinct pictures for a puzzle of `maxRows` rows to
    // be drawn at all; logs an error naming what is missing when they do not.
    bool HasEnoughPictures(int maxRows) const;

private:
    bool LogicPuzzle() const;
    Ref<SceneObject> RowDraw(int i, int j);
    // Makes candidates from fresh draws at `position` until one is accepted.
    template <class Accept>
    SceneObject& DrawCandidate(int i, int j, Vec3 position, Accept accept);
    void PlacePicture(int i, int j, float x, float y, int maxRows);
    bool EntryValue(std::size_t index, int& value) const;
};

}  // namespace mt
