// TzButton: the toolkit's push button.
//
// Skin, one of:
//  - images set by the caller (type EnumBtnTypeNormalImg, 0): a background tile, drawn
//    tinted (150, 180, 170, 230) while pressed unless a selected image is set;
//  - a nine-patch frame pair loaded by setButtonType: type 1 uses "kernal/ButtonNormal.png"
//    / "kernal/ButtonSelect.png" with "kernal/Button.txt", type 2 "kernal/Form.png" /
//    "kernal/FormSelect.png" with "kernal/Form.txt"; both frames stretch to the content size;
//  - a frame animation (create(group, index, timing), type 3), tinted (150, 180, 170, 230)
//    while pressed.
// An optional title (rendered text or an image) is drawn at its own size, centred when the
// button has a skin (a background tile or a type other than 0), else at (0, 0); while
// pressed its colour is halved (alpha included). An optional underline runs along the
// bottom edge in the title colour. setSelect(true) keeps the pressed skin (not the halved
// title).
//
// Touches: while touch-enabled the button is a standard delegate of priority
// kWidgetTouchPriority reading one touch per event. A touch beginning inside the hit
// rectangle (getRectWithTouchScale; ignored outside the clip rectangle while m_bClip is set)
// starts a press; the press ends without a click when the button's world position changes
// (a scrolling list), when 0.8 s have passed since the press began (a timer that the end of
// the touch does not stop; a press begun while the timer of an earlier one still runs ends
// when that timer fires), or when the touch ends outside. A touch ending inside is a click:
// the native callback, the global script function, then the script handler (called with
// the button's tag) run while getCurClickButton() returns the button; then, while
// setMusicEnable(true) holds, "data/audio/<music path>" plays once as an effect, and every
// touch is removed from the set. A forced button (setTouchForce) also removes the touches
// of every phase that land inside its hit rectangle; an ordinary one claims only clicks.
// Cancelled touches are not handled.
//
// Units: content size, rectangles given to the setters and the hit rectangle are points;
// image rectangles are points of the picture, y down from its top row. Image paths go to
// the engine's texture cache as they are; a path that does not load leaves that part
// absent, silently.
// Ownership: the factories return auto-released buttons. The button owns its tiles and
// frames, and the click script handler, which it releases through the script engine when
// replaced or when it dies. The native callback's target is not retained.
// Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/Selectors.h"

namespace engine {
class TouchSet;
}

namespace TzEngine {

class TzAnimationNode;
class TzPoint9Atlas;
class TzTile;

class TzButton : public TzNode {
    DECLARE_TZ_CLASS(TzButton)

    // Seconds a press may last and still click.
    static constexpr float kPressTimeout = 0.8f;

    // init(), then setButtonType(type); null when init fails.
    static TzButton* button(unsigned char type = 0);
    // The animation form: init(group, index, timing). The button is returned even when the
    // animation could not be made (it then has no animation, is not touch-enabled and keeps
    // the full-screen size of TzNode::init).
    static TzButton* create(int group, int index, int timing = 0);
    // The button whose click callbacks are running; null otherwise.
    static TzButton* getCurClickButton();
    // The click sound switch shared by every button (on at start); the audio manager hands
    // its effect switch here.
    static void setMusicEnable(bool enable);
    static bool getMusicEnable();

    TzButton();
    ~TzButton() override;

    // TzNode::init, content size (0, 0), touch enabled, click sound "btn.mp3".
    bool init() override;
    // TzNode::init, then the animation (group, index, default anchor) of the animation
    // factory, at `timing` frames per second when not 0, in a TzAnimationNode child; the
    // button takes its size, becomes type 3 and touch-enabled. No click sound is set.
    // False when the animation or its node cannot be made.
    bool init(int group, int index, int timing);

    // Stores the type; 1 and 2 then load their nine-patch frames (see above) unless frames
    // already exist, and size them to the content size. A missing skin file leaves the
    // button without frames. Other values load nothing.
    void setButtonType(unsigned char type);
    unsigned char getButtonType() const { return m_uButtonType; }

    // Sets the node size; with a type other than 0 the frames take the new size.
    void setContentSize(const engine::Size& size) override;

    // A rendered text title (font name or file, size in pixels), tinted `colour`; the
    // three-argument form uses (253, 230, 171, 255). Without a skin (no background tile
    // and a type other than 1) the button takes the text's size. A null text, or one that
    // cannot be rendered, leaves the button without a title.
    void setTitle(const char* text, const char* font, float size);
    void setTitle(const char* text, const char* font, float size, const engine::Color4B& colour);
    // An image title (the whole picture or `rect` of it), white; sizing as for text.
    void setTitle(const char* image);
    void setTitle(const char* image, const engine::Rect& rect);
    // The background image: the button takes the picture's (or rect's) size. The whole-
    // picture form drops both nine-patch frames, the rectangle form only the selected one;
    // they stay dropped when the image does not load.
    void setBackgroundImage(const char* image);
    void setBackgroundImage(const char* image, const engine::Rect& rect);
    // The image shown while pressed or selected; the button takes its size.
    void setSelectedImage(const char* image);
    void setSelectedImage(const char* image, const engine::Rect& rect);

    void setUnderlineVisibled(bool visible) { engine::setDrawn(m_bUnderlineVisible, visible); }
    void setSelect(bool select) { engine::setDrawn(m_bSelected, select); }
    bool getSelect() const { return m_bSelected; }
    void setTouchForce(bool force) { m_bTouchForce = force; }
    bool getTouchForce() const { return m_bTouchForce; }
    // Scales the hit rectangle about its centre: (2, 2) doubles it, (0.5, 0.5) halves it.
    void setTouchRectScale(float x, float y);
    // The click sound, a file name under "data/audio/"; null means none.
    void setMusicPath(const char* path);
    const TzString& getMusicPath() const { return m_strMusicPath; }
    // The global script function called (without arguments) on a click; null is ignored,
    // "" means none.
    void setLuaFunction(const char* name);
    // The script handler called with the button's tag on a click; 0 = none. The button takes
    // it over and releases the previous one.
    void luaSetSelectorOnClicked(int handler);
    int getClickHandler() const { return m_clickHandler.handle(); }
    // The native click callback, called as (target->*function)(button); null target: none.
    void setSelectorOnButtonClicked(engine::Ref* target, engine::SEL_CallFuncN function);

    // The hit rectangle in node coordinates (points).
    void getRectWithTouchScale(engine::Rect& rect) const;
    bool getIsPressed() const { return m_bPressed; }
    // The animation child of an animated button; null once a script removed it.
    TzAnimationNode* getAnimationNode() const;

    // The press timer: clears the press and unschedules itself.
    void clearTouchStatus(float dt);
    // The forced claim: with touch force on, removes every touch when the first one lies
    // inside the hit rectangle.
    void clearTouchEvent(engine::TouchSet* touches);

    void draw() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;

    // A click, as a touch ending inside makes one: the callbacks, then the click sound. The
    // device's Back key presses a window's close button this way (TzWindow::closeAsBackKey).
    void click();

private:
    bool touchInside(engine::TouchSet* touches) const;
    engine::Point pressReference() const;
    // The title tile's layout after it was made; `pointsSize` becomes the button's size
    // when the button has no skin.
    void placeNewTitle(const engine::Size& pointsSize, const engine::Color4B& colour);
    void dropTitle();
    void dropBackground();
    void dropSelected();
    void dropNormalFrame();
    void dropSelectedFrame();

    static TzButton* gCurClickBtn;
    static bool m_bAbleMusic;

    TzAnimationNode* m_pAnimationNode = nullptr;  // retained: scripts can remove the child
    bool m_bPressed = false;
    engine::Ref* m_pClickTarget = nullptr;
    engine::SEL_CallFuncN m_pfnClickFunction = nullptr;
    engine::Color4B m_tTitleColor = engine::Color4B(255, 255, 255, 255);
    TzTile* m_pBackgroundTile = nullptr;  // owned
    TzTile* m_pSelectedTile = nullptr;    // owned
    TzTile* m_pTitleTile = nullptr;       // owned
    bool m_bUnderlineVisible = false;
    bool m_bTouchForce = false;
    bool m_bSelected = false;
    engine::ScriptHandler m_clickHandler;
    float m_fTouchScaleX = 1, m_fTouchScaleY = 1;
    engine::Point m_tPressReference;
    TzString m_strLuaFunction;
    TzPoint9Atlas* m_pNormalFrame = nullptr;    // owned
    TzPoint9Atlas* m_pSelectedFrame = nullptr;  // owned
    unsigned char m_uButtonType = 0;
    TzString m_strMusicPath;
};

}  // namespace TzEngine
