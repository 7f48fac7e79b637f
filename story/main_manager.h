#pragma once
// The stage director of the chapter scene: holds every piece of the stage and offers the
// operations that set the scene. One per chapter scene, reached through `instance`.
//
// Its operations live in one unit per kind of beat:
//   main_manager.cpp            chapter entry, taps, debounce, tap hint, skin choice
//   chapter_end.cpp             the reward and rating panels, the way home
//   main_manager_stage.cpp      background, black cover fade, blur, entering object, effects
//   main_manager_dialogue.cpp   dialogue boxes and the typing of lines
//   main_manager_cast.cpp       characters: moves, visibility, animations, dressing by a node
//   main_manager_phone.cpp, main_manager_chat.cpp, main_manager_choices.cpp,
//   main_manager_wardrobe.cpp   phone calls, chat, choices, dress room
//   skin_choice.cpp             the main character's skin choice

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/stage.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "story/char_control.h"
#include "story/model/catalogues.h"
#include "story/model/node_records.h"

namespace sg {

class ChapterManager;

class MainManager final : public Component {
    SG_COMPONENT(MainManager)
public:
    static Ref<MainManager> instance;
    static void resetStatics();

    Ref<ChapterManager> ChapMng;

    // ---- BG ----
    Asset<ScriptableObj> Prefabss;  // background templates by name
    Ref<GameObject> CaseForBg;      // holder of the current background

    // ---- Camera ----
    Ref<Camera> Cam;

    // ---- Text ----
    std::vector<Ref<GameObject>> Cases;  // [0] narrator box, [1] speech bubble, [2] thought bubble
    Ref<Text> FirstText;                 // narrator box: the whole line at once
    Ref<Text> NormalText;                // narrator box: the typed line
    Ref<RectTransform> CaseDownCard;     // not read
    Ref<Text> NameText;                  // not read

    // ---- TextThink ----
    Ref<Text> FirstTextThink;
    Ref<Text> ThinkText;
    Ref<Text> NameTextThink;
    Ref<RectTransform> ThinkDialog;
    Ref<RectTransform> ThinkCloud;
    Ref<RectTransform> TextDialog;
    Ref<RectTransform> TextDialogPointer;

    // ---- TextConversation ----
    Ref<Text> FirstTextConversation;
    Ref<Text> ConversationText;
    Ref<Text> NameTextConversation;
    Ref<RectTransform> NaratorDialog;
    Ref<RectTransform> ConversationDialog;  // not read
    Ref<RectTransform> ConversationCloud;   // not read

    // ---- SMS ----
    Ref<GameObject> SmsPanel;
    Ref<GameObject> CaseForSmss;
    std::vector<Asset<Template>> SmsPrefabs;  // [0] the player's own message, [1] the other party's
    Ref<Button> IncommingSms;
    Ref<Text> SmsCharacterName;

    // ---- PhoneCall ----
    std::vector<Ref<GameObject>> CaseForPhoneBg;
    std::vector<Vec3> CurrectPositions;  // run-time: where the two parties stood before the call
    std::vector<Vec3> PositionPhone;
    Ref<GameObject> PhoneUI;
    std::vector<Ref<GameObject>> CaseForTextPhone;
    Ref<Button> IncommingPhone;
    Ref<Image> PhoneCallEnd;  // the full-screen black cover of every fade

    // ---- Characters ----
    Ref<GameObject> CharsRoot;
    std::vector<Characters> Chars;  // the cast, in the order of the character name table
    Asset<Sprite> UnknownImage;

    // ---- Choice ----
    Ref<GameObject> ChoiceUI;
    Ref<GameObject> CaseForChoices;
    Asset<Template> ChoiceTemplate;
    Asset<Template> ChoiceTemplateFree;
    Ref<GameObject> QuestionChoice;
    Ref<GameObject> NoQuestionName;

    // ---- ClothRoom ----
    std::vector<Ref<GameObject>> Clothroom;
    std::vector<Ref<GameObject>> Buttons;
    Ref<Text> NameOfCloth;
    Ref<Text> Price;
    std::optional<float> buyLabelX_;  // where the scene puts the buy button's word beside the price
    // The buy button's price and whether the wallet covers it as last shown; its authored colours.
    int buyPrice_ = 0;
    std::optional<bool> buyAffordable_;
    std::optional<Color> buyPriceColor_, buyButtonColor_;
    std::vector<Vec3> PositionCloth;
    float DressRoomScale = 1;  // she is shown this much smaller (or larger) in the dress room
    static int counterCloth;  // the dress room's browsing index
    Ref<GameObject> ClothPositionPointersRoot;
    Asset<Sprite> ClothPositionSelected;
    Asset<Sprite> ClothPositionUnselected;
    Asset<Template> ClothePointerTemplate;
    Ref<GameObject> ClothQuestion;
    Ref<GameObject> CaseAll;     // the stage's main interface; its first four children are cleared by clearNode
    Ref<GameObject> WardButton;  // hidden whenever the main character leaves
    Ref<GameObject> ChooseCharacter;
    Asset<CharacterSkinScriptable> SkinScriptable;
    Ref<GameObject> SkinItemsRoot;
    Ref<GameObject> CharacterSkinChooseItemsRoot;
    Ref<Button> SelectSkinButton;
    std::vector<Ref<GameObject>> ListOfChapters;  // not read

    // ---- Global ----
    Ref<Button> GlobalClickButton;  // the full-screen tap area

    // ---- Blur ----
    Ref<GameObject> Blur;  // an interface rectangle with a button: taps on it advance the story

    // ---- Chapters ----
    Asset<ChapterSciptable> ChaptersSciptable;
    Ref<GameObject> Chapters;
    bool stopClick = false;
    Ref<AsyncOperation> asyncOperationHomeScene;  // not read

    // ---- Global ----
    Ref<GameObject> GoToHomeButton;

    // ---- Entering Objects ----
    Asset<EnteringObjectScriptable> EnteringObjects;
    Ref<GameObject> EnteringObject;  // holder of the shown entering object

    // ---- Tap ----
    Ref<GameObject> Tap;  // tap hint

    // ---- Panels ----
    Ref<GameObject> GetRewardPanel;
    Ref<GameObject> RateDialog;

    // ---- Bubbles ----
    // The part of the screen speech and thought bubbles keep to (the whole screen when none).
    Ref<RectTransform> BubbleArea;

    // ---- Effects ----
    Ref<GameObject> EffectsRoot;
    Asset<ParticlesScriptable> particles;
    Ref<GameObject> dressParticle;

    // ---- run-time ----
    int stopClickForAnimationCount = 0;
    bool stopClickForAnimation = false;  // a reaction animation has not reached its listener state
    bool stopClickForDelay = false;      // an animation waits for its start delay
    bool stopClickForMove = false;       // a character walks
    bool clickHandleEnable = true;       // false during the debounce after an accepted tap
    bool stopClickForText = false;       // a line is being typed
    Ref<GameObject> Chap;
    int WhoFirst = 0, BgFirst = 0, WhoSecond = 0, BgSecond = 0;
    float progress = 1;
    float progressCount = 0;
    float stepTime = 0.03f;
    float timeForSplash = 1.2f;
    std::vector<std::string> TextToSetPhone;  // characters of the call line being typed
    Ref<GameObject> itemsms;
    int CounterSms = 0;
    // Where the next message's row goes down the column, and how far the last one reaches below
    // its own place.
    float smsNextY_ = 0;
    float smsLastBelow_ = 0;
    int CurrectChar = 0;
    int BgCurrect = 0;
    std::string currentCharacterForText;
    std::vector<std::string> TextToSet;  // characters (UTF-8 each) of the line being typed
    int PlayAnimInt = 0;
    Ref<GameObject> choiceprefabb;
    Vec3 preWardropePosition;
    std::vector<Ref<GameObject>> pointers;
    std::vector<CustomCloths> clothsForDressRoom;
    int CharToSetCustom = 0;
    bool afterClothQuest = false;
    int selectedSkin = 0;
    std::vector<std::pair<int, Ref<GameObject>>> skinSwatches_;  // the skin each swatch shows
    static constexpr float selectedSwatchScale = 1.15f, otherSwatchScale = 0.85f;
    int chapterAfterReward = 0;  // the chapter whose reward a watched video doubles

    // The smallest font size of a dialogue line: 50 - length / 14 reaches 0 at 700 characters.
    static constexpr int dialogFontSizeFloor = 24;
    static constexpr int narratorFontSize = 36;

    // ==== chapter entry and taps ====
    void startChapter();
    void CreateChapter();
    void EnableClick() { stopClick = false; }
    void StopClick() { stopClick = true; }
    void clickTimer();
    void stopClickTimer();
    // The handler of the full-screen tap area.
    void onGlobalClick();
    // A tap that reaches `target` (the full-screen tap area or the blur) would be taken and
    // would move the story on: no tap block, no debounce, and the tap would advance or show
    // the next line, message or call line.
    [[nodiscard]] bool storyTapWouldAct(const GameObject* target) const;
    [[nodiscard]] bool storyTapWouldAct() const;
    // The clear space the tap hint keeps from the box being read and that box's frames.
    static constexpr float tapHintGap = 12;

    // ==== background, cover, overlays, effects ====
    void SetBg(const std::string& Bg);
    void blackTransition();
    // The shared black cover fade: opaque at once, then lowered by `step` every `stepSeconds`
    // and hidden once it reaches 0. A new fade replaces one that is still running.
    void fadeCover(float step, float stepSeconds, float length);
    void setBlur(float width, float height, float posX, float posY);
    void hideBlur();
    void setEnteringObject(const std::string& name, float x, float y, float height, float width);
    void hideEnteringObject(bool flag);
    void showEffect(const std::string& background);
    void closeAllEffects();
    void clearNode();

    // ==== dialogue ====
    // Shows a line (already translated) in the box of kind Which (0 speech, 1 thought,
    // 2 narrator) for the speaker Who, and types it.
    void SetText(const std::string& What, int Which, const std::string& Who);
    void setNaratorDialog(float dialogPosition);
    void setNormalTextDialog(float dialogPosition, float pointerPosition, float pointerRotation,
                             const std::string& pointerSide);
    void setNormalTextDialog(float dialogPosition, float dialogPositionVertical, float pointerPosition,
                             float pointerRotation, const std::string& pointerSide);
    void setThinkDialog(float dialogPosition, float cloudPosition, float cloudRotation, const std::string& cloudSide);
    void setThinkDialog(float dialogPosition, float dialogPositionVertical, float cloudPosition, float cloudRotation,
                        const std::string& cloudSide);
    void DisableText();
    void closeAllText();
    [[nodiscard]] static int dialogFontSize(std::size_t characters);
    // The size a line of so many characters is typed at: the narrator's box reads at one size
    // whatever the line's length (smaller only where its box cannot hold the line); bubbles
    // follow the length.
    [[nodiscard]] static int lineFontSize(bool narrator, std::size_t characters);
    // The speaker of the line just set will stand at world x `endX` once the node's move has
    // brought her there, `delay` seconds from now at the earliest: her bubble waits for her.
    void speakerWalksTo(float endX, float delay);
    // Places the shown speech or thought bubble by its speaker's head (done every frame): it
    // stays hidden, and its line waits to be typed, while the speaker is still on her way.
    void placeBubble();
    [[nodiscard]] bool bubbleHeldBack() const { return bubbleHeld_; }

    // ==== characters ====
    void GoChar(int Who, float PosS, float PosE, int Layerr, bool Flipp, float Delayy, bool Enabled);
    Routine WaitSecChar(int Who, float PosS, float PosE, int Layerr, bool Flipp, float Delayy, bool Enabled);
    // One flag per cast index: true shows the character, false hides it.
    void closeAllCharacters(const std::vector<bool>& flags);
    void DisableAllCharacters();
    void CheckContinueChar();
    // Whether any cast member is on a walk.
    [[nodiscard]] bool castWalking() const;
    // Cast index by stage-object name ("Destiny" also finds "Char1"); -1 when none.
    [[nodiscard]] int getCharacterPositionInList(const std::string& name) const;
    void PlayAnimCharacter(const std::string& Who, const std::string& Animation, float delay);
    // The cast entry with that story name; null when none.
    [[nodiscard]] CharControl* characterNamed(std::string_view name) const;
    // The chat sender picture of cast entry `index`: its ImgToSet, except for the main
    // character (entry 0) where her ImgForSkin holds a picture for her stored skin.
    [[nodiscard]] const Asset<Sprite>& castPicture(std::size_t index) const;

    // ==== phone call ====
    // Opens the split screen for the two parties (story names) in front of two backgrounds.
    void OpenPhone(const std::string& Who1, const std::string& Who2, const std::string& Bg1, const std::string& Bg2);
    // Shows one call line (already translated), typed three characters every two frames; Who
    // is true when the first party speaks. The listener's Reaction starts after `delay`.
    void CreatePhoneText(const std::string& Text, bool Who, const std::string& Anim1, const std::string& Reaction,
                         float delay);
    void ClosePhone();
    // The lines of the call about to be shown: every line of it is then typed at one size, the
    // largest at which each fits its party's box, so the call does not jump in size from line to
    // line. Without them (or for a line not among them) a line takes its own size.
    void setCallLines(const std::vector<std::pair<std::string, bool>>& lines);
    // true: shows the ringing incoming-call button, which runs Act when tapped, and holds the
    // story's taps until then; false: takes it away.
    void IncommingPhoneED(bool i, std::function<void()> Act);

    // ==== chat ====
    // Opens (true) or closes (false) the chat; closing removes every bubble.
    void EDSms(bool i);
    // The incoming-message button, as IncommingPhoneED.
    void IncommingSmsED(bool i, std::function<void()> Act);
    // The chat's header name, also shown under the ringing message button.
    void setSmsCharName(const std::string& name);
    // The name under a ringing call or message button (its first label; empty: no name plate).
    void setRingingName(const Ref<Button>& button, const std::string& name);
    // Adds one message (already translated) from Who after `time` seconds; i: the player's own.
    void CreateSms(const std::string& Text, const std::string& Who, bool i, float time);
    // Messages stack down the column as tall as each one is (its bubble and sender picture),
    // this far apart; the column scrolls up by as much, so the newest one always sits where the
    // first did.
    static constexpr float smsGap = 40;
    // The column's local y when the first message is added.
    static constexpr float smsColumnOffset = -568.14f;

    // ==== choices ====
    // Opens the choice panel with its question and speaker (true), or clears it (false).
    void EDChoices(bool i, const std::string& Question, const std::string& Name);
    // One answer button: i the answer's index, Text its label, price its Diamonds (0 free),
    // HowmuchChoices the number of answers.
    void CreateChoice(int i, const std::string& Text, int price, int HowmuchChoices);
    // One answer button of the sub-choice form: subChoicesCount the sub-parts of all answers,
    // skipedSubChoices those of the answers before this one, currentSubCount its own.
    void CreateChoice(int pos, const std::string& Text, int price, int HowmuchChoices, int subChoicesCount,
                      int skipedSubChoices, int currentSubCount);
    // The taps on an answer button (plain and sub-choice form): charge, picked animation, then
    // the branch. Only the first answer taken counts until the panel is opened or cleared again.
    void AddListenerToChoice(int i, int howmuch, int price, Ref<Animator> controller);
    void AddListenerToChoice(int i, int howmuch, int price, int skipedSubChoices, int subChoicesCount, int pos,
                             int currentSubCount, int HowmuchChoices, Ref<Animator> controller);
    // Reports the choice on offer (question, name, every answer with the price it asks) once
    // all its answers are made.
    void choiceOffered();
    // Answer buttons stand choiceSpacing apart; the question boxes sit at choiceBoxStep per
    // answer plus choiceBoxBase.
    static constexpr float choiceSpacing = 250;
    static constexpr float choiceBoxStep = 140;
    static constexpr float choiceBoxBase = 135;
    // The state an answer button's animator plays once that answer is taken (its default
    // state shows the button as authored).
    static constexpr std::string_view choicePickedState = "Picked";

    // The chapter waits for the player to do something other than a story tap: pick an
    // answer, take an incoming call or message, use the dress room or choose a skin.
    [[nodiscard]] bool needsOtherInput() const;

    // ==== wardrobe ====
    // i true opens the dress room on `cloths`: a restricted selection when it has entries,
    // otherwise her catalogue without its last outfit. A room whose offer would be empty, or
    // with the phone, chat or choice panel showing, is not opened. i false closes it and puts
    // on the stored outfit (fromDressRoom) or what she wore.
    void ClothED(bool i, const std::vector<CustomCloths>& cloths, bool fromDressRoom);
    // Name, price and the one button that fits outfit i: [0] worn, [1] owned, [2] for sale.
    void CheckStatement(int i);
    // Button [2]'s price and word: the Diamonds and "Buy", or "Free" without a price.
    void showPrice(int price);
    // Marks a price the wallet does not cover (the tap still opens the shop); follows the wallet.
    void updateBuyButton();
    // The arrows (true next, false previous), wrapping round; the browsed outfit is put on as
    // a preview and nothing is stored.
    void Arrows(bool i);
    void Buy();       // button [2]; short of Diamonds the shop opens and the room stays as it is
    void Select();    // button [1]
    void selected();  // button [0]: keeps what she wears, stores nothing
    void showDressEffect();
    // Writes the follow-up question's texts; the box shows after the next outfit choice.
    void setAfterClothQuestion(const std::string& question, const std::string& answer1, const std::string& answer2);
    void showClothQuestion();  // after an outfit choice: the question if one is set, else closing
    void hideClothQuestion();
    void showDressRoom();  // the browsing controls
    void hideDressRoom();
    void continueToDressRoom();  // an answer of the question: back to browsing
    void closeDressRoom();       // an answer of the question, or an outfit choice without one
    [[nodiscard]] bool dressRoomOpen() const { return dressRoom_ != DressRoomState::Closed; }
    // The outfit the browsing index stands for (an entry of a restricted selection, or the
    // index itself); -1 when the index is not in the selection.
    [[nodiscard]] int browsedOutfit() const;
    // Dresses one character (story name, or "Char1") in custom outfit What; the main
    // character's outfit is stored as worn and as the chapter's.
    void SetCustomCloth(const std::string& Who, int What);

    // ==== skin choice ====
    // Holds the story back behind the skin-choice panel: a preview of skin 0 and one swatch per
    // skin. Content without the panel plays with the stored skin.
    void initSkinChoose();
    void chooseSkin(int p);  // swatch p: previews skin p
    void confirmSkin();      // the confirm button: stores the skin for good and starts the chapter
    [[nodiscard]] bool skinChoiceOpen() const { return skinChoiceOpen_; }

    // ==== chapter end ====
    // The reward panel for the chapter just passed: collect one Diamond, or two after a
    // rewarded video; after the first chapter the rating panel may follow. A panel pays once.
    void showGetReward(int chapter);
    Routine GetReward(int chapter);
    Routine GetReward2(int chapter);
    void doubleRewardAfterVideoEnded();
    void ShowRatePanel(bool continueChapter);
    // Back to the home screen without finishing the chapter.
    void closeChapter();

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    // Chapter end: the reward panel is up and has not paid yet; the way home was taken.
    bool rewardOpen_ = false;
    bool closing_ = false;
    void finishChapter();

    // Takes no story tap for the next 0.7 s (after an accepted tap, or a line that showed late).
    void startTapDebounce();
    Routine debounceTap();
    Routine showTapHint();
    void updateTapHint();
    void keepEnteringObjectOnStage();
    // Where the shown hint goes: under the box being read (or over it), a gap of tapHintGap clear
    // of its frame, every head, the box's tail and its name tag; at its authored place without a box.
    void placeTapHint();
    void updateHomeButton();
    std::optional<Vec2> tapHintHome_;  // the hint's authored place
    bool tapHintDue_ = false;  // the hint's timer has run
    bool tapRefused_ = false;  // a story tap was refused since the last one taken
    Routine CallEndProgress();
    Routine SetText(int which);  // types the line of TextToSet into the box's typed label
    void stopTalking();
    // The typed label's size: the line's, or smaller where the full-text label's best fit had
    // to shrink it to fit the box.
    int typedFontSize(int which);
    // ---- bubble placement ----
    float bubbleRuleX_[2] = {0, 0};  // the rule's horizontal offsets of the speech and thought bubble
    float tagInset_[2] = {-1, -1};    // their name tags' insets as the templates have them (-1: not read yet)
    bool speakerMoves_ = false;      // the line's speaker has a move of her node to wait for
    bool speakerMoveTold_ = false;   // speakerWalksTo came for the next line
    float speakerEndX_ = 0;
    double bubbleWaitUntil_ = 0;     // real time after which only a walk still holds the bubble
    bool bubbleHeld_ = false;
    bool heldForWalk_ = false;  // the held bubble's speaker was seen walking
    // Whether the shown bubble waits for its speaker now.
    [[nodiscard]] bool speakerOnTheWay(const CharControl* speaker) const;
    // The chapter runner of Chap; null when no chapter is playing.
    [[nodiscard]] ChapterManager* runner() const;
    // A stage operation of a kind this build does not offer yet: says so in the log.
    static void notAvailable(std::string_view operation, std::string_view what);
    // Shows or hides one of the stage's panels and reports the change ("dialog" event named
    // after the field that holds it); a panel already in that state reports nothing.
    void showPanel(const Ref<GameObject>& panel, std::string_view name, bool shown);

    // ---- phone ----
    Routine OpenPh(std::string Who1, std::string Who2, std::string Bg1, std::string Bg2);
    Routine CreatePhone(std::string Text, bool Who, std::string Anim1, std::string Reaction, float delay);
    // The incoming button (call or message) with its sound and the tap hint around it.
    void incomingButton(const Ref<Button>& button, std::string_view name, std::string_view sound, bool i,
                        std::function<void()> Act);
    [[nodiscard]] CharControl* castMember(int index) const;
    std::vector<Vec3> callScales_;  // the two parties' scales before the call
    int callFontSize_ = 0;          // the size every line of the open call reads at; 0: each its own

    // ---- chat ----
    Routine CreateSmsWait(std::string Text, std::string Who, bool i, float t);

    // ---- choices ----
    Routine AddListenerToChoiceWait(int i, int howmuch, int price, Ref<Animator> controller);
    Routine AddListenerToChoiceWait(int i, int howmuch, int price, int skipedSubChoices, int subChoicesCount, int pos,
                                    int currentSubCount, int HowmuchChoices, Ref<Animator> controller);
    // Button placement and binding shared by both forms; `pick` is what a tap does.
    void createAnswer(int index, const std::string& Text, int price, std::function<void(int, Ref<Animator>)> pick);
    // The price test and charge of a tapped answer: true when it may be taken (free, or paid
    // now, with its record written); false after sending the player to the shop.
    bool chargeAnswer(int index, int price);
    // The last step of a pick: the signals of the answer taken (answer index `index`, `howmuch`
    // parts in the choice's branches), and its branch part starts at its first node.
    void startBranch(int index, int howmuch);
    bool choiceTaken_ = false;  // an answer of the open choice has been taken
    struct OfferedAnswer {
        std::string text;
        int price = 0;
    };
    std::string offeredQuestion_, offeredName_;
    std::vector<OfferedAnswer> offeredAnswers_;

    bool blurForwarding_ = false;
    // The shown entering object's centre and size in world units: chapters place it in canvas
    // units as the camera frames the stage when it appears, and it stays on that spot of the
    // stage as the camera moves and zooms.
    struct EnteringObjectPlacement {
        std::string name;
        Vec2 position, size;
        bool operator==(const EnteringObjectPlacement&) const = default;
    };
    EnteringObjectPlacement enteringObjectPlacement_;
    Vec3 enteringObjectSpot_{};
    Vec2 enteringObjectWorldSize_{};
    bool enteringObjectPlaced_ = false;

    // ---- dress room ----
    enum class DressRoomState { Closed, Browsing, Question };
    DressRoomState dressRoom_ = DressRoomState::Closed;
    int litDot_ = -1;                         // the dot showing the selected picture
    float preWardropeSize_ = 5;               // the camera's size before the visit
    Vec3 preWardropeScale_{1, 1, 1};          // her scale before the visit
    std::vector<Ref<Tween>> wardrobeCamera_;  // the visit's framing tweens, until they end
    [[nodiscard]] CharControl* mainCharacter() const;
    [[nodiscard]] const ClothScriptable* mainCatalogue() const;
    [[nodiscard]] const Cloth* outfitRecord(int outfit) const;
    [[nodiscard]] int offerCount() const;
    [[nodiscard]] bool panelShowing() const;
    [[nodiscard]] GameObject* browsingControls() const;  // child 0 of Clothroom[1]
    void createDots(int count);
    void lightDot(int dot, bool selected);
    void bindOutfitButtons();
    void frameDressRoom();
    void restoreCamera();
    // "Wardrobe" and the chapter's outfit become `outfit`.
    void wearFromNowOn(int outfit);

    // ---- skin choice ----
    bool skinChoiceOpen_ = false;
    void showSkinPreview(int p);
    void markSelectedSwatch();

    // A dialog or panel was shown or hidden (the transcript's `dialog` event).
    void reportDialog(std::string_view name, bool open);
};

}  // namespace sg
