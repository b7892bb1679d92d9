// TzEdit: the toolkit's single-line edit field, and the scene lift helper.
//
// The field shows its content as one rendered string (one star per byte in password mode,
// a faded placeholder when empty) over an optional box, with a caret that blinks every
// 0.5 s while the field has the input method; drawing is scissored to the field. A tap
// that begins and ends inside the field (a touch beginning outside the clip rectangle is
// ignored; a press ends when the clip origin moves more than 10 points) attaches it to the
// input method and shows the soft keyboard with the field's keyboard and return-key kinds.
// Standard touch delegate of priority kWidgetTouchPriority; only the attaching tap claims
// its touches.
//
// Typed text arrives through engine::IMEDispatcher as insertText / deleteBackward. Counts
// and limits are bytes, and an over-long single piece typed into an empty field is cut at
// a character boundary; otherwise a piece that would exceed the maximum is dropped whole.
// A piece holding a line feed (Return) ends the input once the minimum is reached. While
// the content is below the minimum, s_can_detach_input (TzInputFlags.h) is false and no
// text control can take or give up the input method.
//
// Number mode accepts only pieces whose first byte is a digit. Before a piece is added,
// the insert-text script handler (tag, length, text) and then the native delegate may
// take it over: a handler result of 1, or a delegate returning true, keeps the content.
//
// Units: points for sizes and positions; font sizes in pixels, kept in one byte.
// Ownership: edit() / editWithFont() return auto-released fields, null when init fails.
// The field owns its textures and its three script handlers (released through the script
// engine when replaced or when the field dies). The delegate is not retained.
// Destroying a field that has the input method sets s_can_detach_input back to true and
// hides the keyboard; every field's destruction moves a lifted scene back.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/TzString.h"
#include "engine/base/Color.h"
#include "engine/lua/ScriptHandler.h"
#include "ui/Game/src/TzInputControl.h"

namespace TzEngine {

class TzEdit;

// Native observer of a field's input session. The base does nothing.
class TzEditDelegate {
public:
    virtual ~TzEditDelegate() = default;
    virtual void onEditBeginInput(TzEdit* edit) {}
    virtual void onEditEndInput(TzEdit* edit) {}
    // A piece about to be added (`text` zero-terminated, `length` as the bridge gave it);
    // true when the delegate handled it, so the field does not add it.
    virtual bool onEditInsertText(TzEdit* edit, const char* text, int length) { return false; }
};

// Lifts the running scene by a field's lift height while the field is edited, and moves
// it back afterwards (0.1 s move-to actions). The scene's first recorded position is the
// rest position for good.
class TzEditLiftHelper : public TzEditDelegate {
public:
    // Made on first use; lives until purgeSingleton().
    static TzEditLiftHelper* getSingleton();
    static void purgeSingleton();

    // Records the running scene's position once (the first time a scene runs).
    void loadSourcePoint();
    // Moves the running scene back to the recorded position when it is elsewhere (to (0, 0)
    // when nothing was recorded).
    void backToSourcePos();

    void onEditBeginInput(TzEdit* edit) override;
    void onEditEndInput(TzEdit* edit) override;
    bool onEditInsertText(TzEdit* edit, const char* text, int length) override;

    bool getIsSourceLoaded() const { return m_bSourceLoaded; }
    const engine::Point& getSourcePoint() const { return m_sourcePoint; }

private:
    bool m_bSourceLoaded = false;
    engine::Point m_sourcePoint;
};

class TzEdit : public TzInputControl {
    DECLARE_TZ_CLASS(TzEdit)

    // Defaults of a new field.
    static constexpr uint32_t kDefaultMaxCharCount = 1000;
    static constexpr float kBlinkInterval = 0.5f;  // seconds per caret phase

    // init(): font "MarkerFelt-Wide" at uiScale().x * 18 * content scale factor pixels.
    static TzEdit* edit();
    // initWithFont(fontName, fontSize).
    static TzEdit* editWithFont(const char* fontName, float fontSize);

    TzEdit();
    ~TzEdit() override;

    virtual TzEditDelegate* getDelegate() const { return m_pDelegate; }
    virtual void setDelegate(TzEditDelegate* delegate) { m_pDelegate = delegate; }
    // Bytes of content.
    virtual uint32_t getCharCount() const { return m_charCount; }
    virtual uint32_t getMaxCharCount() const { return m_maxCharCount; }
    virtual void setMaxCharCount(uint32_t count) { m_maxCharCount = count; }
    virtual uint32_t getMinCharCount() const { return m_minCharCount; }
    virtual void setMinCharCount(uint32_t count) { m_minCharCount = count; }
    virtual bool getIsPasswordText() const { return m_bPassword; }
    virtual void setIsPasswordText(bool password) { engine::setDrawn(m_bPassword, password); }
    virtual bool getIsNumberText() const { return m_bNumber; }
    virtual void setIsNumberText(bool number) { m_bNumber = number; }
    // The box colour; alpha 0 draws no box.
    virtual const engine::Color4B& getBottomColor() const { return m_bottomColor; }
    virtual void setBottomColor(const engine::Color4B& colour) {
        engine::setDrawn(m_bottomColor, colour);
    }
    // Colour of the content, the stars and the placeholder (faded to 30 % alpha).
    virtual const engine::Color4B& getFontColor() const { return m_fontColor; }
    virtual void setFontColor(const engine::Color4B& colour) {
        engine::setDrawn(m_fontColor, colour);
    }
    virtual VNKeyboardType getKeyboardType() const { return m_keyboardType; }
    virtual void setKeyboardType(VNKeyboardType type) { m_keyboardType = type; }
    virtual VNReturnKeyType getReturnKeyType() const { return m_returnKeyType; }
    virtual void setReturnKeyType(VNReturnKeyType type) { m_returnKeyType = type; }
    // Node init (false when already initialised), the font, the star texture, touches on.
    virtual bool initWithFont(const char* fontName, float fontSize);
    const char* getContentText() override { return m_content.getData(); }
    // Input begins (TzInputControl): the delegate's onEditBeginInput, then the begin handler
    // (tag); ends: the delegate's onEditEndInput, then the end handler (tag).
    // A typed piece: `length` bytes of `text` (fewer when a zero byte comes first).
    void insertText(const char* text, size_t length) override;
    // Removes the last UTF-8 character.
    void deleteBackward() override;

    bool init() override;

    // Replaces the content and renders it; null or the same text changes nothing. When the
    // rendering fails the field has no content texture, the content still changes.
    void setContentText(const char* text);
    // Renders the placeholder; null changes nothing.
    void setPlaceHolder(const char* text);
    // Points the running scene is lifted by while this field is edited (auto lift).
    void setLiftHeight(int16_t height) { m_liftHeight = height; }
    int16_t getLiftHeight() const { return m_liftHeight; }
    // True: the lift helper becomes the delegate; false: no delegate.
    void setAutoLift(bool autoLift);

    // Script handlers, owned by the field; a previous one is released first. 0 = none.
    // Begin / end get the tag; insert-text gets (tag, length, text) and returns 1 to keep
    // the content unchanged.
    void luaSetSelectorOnBeginInput(int handler);
    void luaSetSelectorOnEndInput(int handler);
    void luaSetSelectorOnInsertText(int handler);

    // The caret's timer: flips the blink phase.
    void visibleFocus(float dt);
    engine::Texture2D* getContentTexture() const { return m_pContentTexture; }
    engine::Texture2D* getPlaceHolderTexture() const { return m_pPlaceHolderTexture; }
    engine::Texture2D* getStarTexture() const { return m_pStarTexture; }
    const TzString& getFontName() const { return m_fontName; }
    uint8_t getFontSize() const { return m_fontSize; }

    void draw() override;
    // Scissors the subtree to the field's rectangle (1 point margin).
    void visit() override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;

private:
    bool onBeginInput() override;
    void onEndInput() override;
    engine::Texture2D* renderInFont(const char* text) const;
    bool inside(engine::TouchSet* touches) const;

    TzEditDelegate* m_pDelegate = nullptr;
    uint32_t m_charCount = 0;
    uint32_t m_maxCharCount = kDefaultMaxCharCount;
    uint32_t m_minCharCount = 0;
    bool m_bPassword = false;
    bool m_bNumber = false;
    engine::Color4B m_bottomColor{255, 255, 255, 255};
    engine::Color4B m_fontColor{0, 0, 0, 255};
    engine::Texture2D* m_pContentTexture = nullptr;      // retained
    engine::Texture2D* m_pPlaceHolderTexture = nullptr;  // retained
    engine::Texture2D* m_pStarTexture = nullptr;         // retained
    TzString m_content;
    TzString m_fontName = "STHeiti-Light";
    uint8_t m_fontSize = 20;
    engine::ScriptHandler m_beginInputHandler;
    engine::ScriptHandler m_endInputHandler;
    engine::ScriptHandler m_insertTextHandler;
    int16_t m_liftHeight = 0;
};

}  // namespace TzEngine
