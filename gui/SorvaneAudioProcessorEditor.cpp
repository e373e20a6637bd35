/*
 * Builds the plugin's editor: rotary and linear sliders, value and range labels, four mode
 * buttons, a scope, an options panel and an about panel, all placed at fixed pixel positions over
 * one of two background images. A slider move is converted from the units the slider shows into a
 * normalised value and sent to the host through the processor, and a drag is bracketed by begin
 * and end gestures. The parameter index for a slider comes from matching its component name
 * against the parameter table. A timer takes the newest scope frame, tracks the hovered slider
 * during MIDI learn, shows or hides hover labels, and, once the processor raises
 * parametersChanged, writes the processor's values back into sliders and labels without
 * notifications so nothing echoes back to the host. The mode buttons behave as a radio group: a
 * click sends the mode, and refreshModeControls later mirrors the processor's mode into the
 * buttons and re-ranges the delay-time knob.
 */
#include "SorvaneAudioProcessorEditor.h"

#include "BinaryData.h"
#include "OptionGUI.h"
#include "Oscillo.h"
#include "ParameterTable.h"
#include "WelcomeGUI.h"

namespace
{
    // Track colours shared by groups of sliders; the matching value labels reuse the same colour
    // for their text.
    constexpr juce::uint32 knobTrack = 0xff00ff7c;
    constexpr juce::uint32 cutTrack = 0xffff00a1;
    constexpr juce::uint32 inputTrack = 0xfffff200;
    constexpr juce::uint32 gainTrack = 0xff00fff5;

    // Mode parameter value sent by each mode button, in button order. The processor's setMode
    // rounds three times the value, so 0.33 gives 0.99 and then 1, and 0.66 gives 1.98 and then 2,
    // which selects modes 0 to 3.
    constexpr float modeValues[] = { 0.0f, 0.33f, 0.66f, 1.0f };

    juce::Image loadImage (const void* data, int size)
    {
        // ImageCache keys embedded data by its pointer, so loading the same image again reuses the
        // decoded copy instead of decoding it anew.
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Uses the same image for the normal and hover states and the second image for the down state.
    // An ImageButton also shows its down image while its toggle state is on, so the active mode
    // keeps its pressed look.
    void setModeImages (juce::ImageButton& button, const void* normal, int normalSize, const void* down, int downSize)
    {
        const auto up = loadImage (normal, normalSize);
        button.setImages (false, true, true,
                          up, 1.0f, juce::Colour (0x00000000),
                          up, 1.0f, juce::Colour (0x00000000),
                          loadImage (down, downSize), 1.0f, juce::Colour (0x00000000));
    }

    // All four edges are marked as connected, so the look-and-feel draws these buttons with square
    // sides rather than rounded ends.
    constexpr int allEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                             | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;
}

//==============================================================================
SorvaneAudioProcessorEditor::SorvaneAudioProcessorEditor (SorvaneAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      sorvane (processorToEdit)
{
    // No range is set here; refreshModeControls sets it later from the processor's current mode,
    // either in seconds or in note indices.
    makeSlider (sliderDelayTime, "sliderDelayTime", juce::Slider::RotaryVerticalDrag, knobTrack);

    makeSlider (sliderDelayFeedback, "sliderDelayFeedback", juce::Slider::RotaryVerticalDrag, knobTrack)
        ->setRange (lumarro::feedbackPercent.low, lumarro::feedbackPercent.high, 1.0);

    // The scope keeps a pointer into the member scopeFrame, which takeScopeFrame overwrites in
    // place, so the pointer stays valid for as long as the editor exists.
    oscillo = std::make_unique<Oscillo> (&scopeFrame.samples, scopeFrame.sampleCount);
    // Must come after the scope is created, because taking a frame also writes the scope's
    // sampleCount.
    takeScopeFrame();
    addAndMakeVisible (oscillo.get());
    oscillo->setName ("oscillo");

    // The mode buttons start with placeholder images; their real images are set further down in
    // the constructor.
    makeModeButton (buttonModeShort, "buttonModeShort");
    makeModeButton (buttonModeMedium, "buttonModeMedium");
    makeModeButton (buttonModeLong, "buttonModeLong");
    makeModeButton (buttonModeSync, "buttonModeSync");

    // These two labels show the shortest and longest delay of the hovered mode button, and
    // updateRangeLabels hides them when no mode button is hovered.
    for (auto* label : { makeLabel (labelTmin, "labelTmin", "1/128", 13.0f),
                         makeLabel (labelTmax, "labelTmax", "100 ms", 13.0f) })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
        label->setColour (juce::Label::outlineColourId, juce::Colour (0xffe20036));
    }

    // Has no text and draws through the transparent look-and-feel, so it works as a clickable area
    // over the top-left corner of the background, 166 by 30 pixels.
    buttonAbout = std::make_unique<juce::TextButton> ("new button");
    addAndMakeVisible (buttonAbout.get());
    buttonAbout->setButtonText ({});
    buttonAbout->setConnectedEdges (allEdges);
    buttonAbout->addListener (this);
    buttonAbout->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00bbbbff));
    buttonAbout->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x48e8e8e8));

    // makeLabel returns the new label, so its first colour can be chained onto the call.
    makeLabel (labelDelayTime, "labelDelayTime", "100 ms", 13.0f)
        ->setColour (juce::Label::backgroundColourId, juce::Colour (0xffe20036));
    labelDelayTime->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    makeLabel (labelDelayFeedback, "labelDelayFeedback", "100 %", 13.0f)
        ->setColour (juce::Label::backgroundColourId, juce::Colour (0xff124250));
    labelDelayFeedback->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    makeLabel (labelBalance, "labelBalance", "100 %", 12.0f)->setColour (juce::Label::textColourId, juce::Colour (inputTrack));
    makeLabel (labelPingPong, "labelPingPong", "100 %", 12.0f)->setColour (juce::Label::textColourId, juce::Colour (inputTrack));
    makeLabel (labelLowCut, "labelLowCut", "500 Hz", 12.0f)->setColour (juce::Label::textColourId, juce::Colour (0xdcff00a1));
    makeLabel (labelHighCut, "labelHighCut", "20.0 kHz", 12.0f)->setColour (juce::Label::textColourId, juce::Colour (0xdcff00a1));
    makeLabel (labelOutput, "labelOutput", "100 %", 12.0f)->setColour (juce::Label::textColourId, juce::Colour (knobTrack));
    // The gain value label shares the balance label's component name.
    makeLabel (labelGainValue, "labelBalance", "-90 dB", 12.0f)->setColour (juce::Label::textColourId, juce::Colour (gainTrack));

    // The text colours set below make the button text invisible; a click on this area switches
    // between the two background images.
    buttonSwitchGUI = std::make_unique<juce::TextButton> ("buttonSwitchGUI");
    addAndMakeVisible (buttonSwitchGUI.get());
    buttonSwitchGUI->setButtonText (juce::translate ("new button"));
    buttonSwitchGUI->setConnectedEdges (allEdges);
    buttonSwitchGUI->addListener (this);
    buttonSwitchGUI->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00bbbbff));
    buttonSwitchGUI->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x004444ff));
    buttonSwitchGUI->setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    buttonSwitchGUI->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));

    // The gear image is drawn at 0.85 opacity normally and at full opacity on hover or press; a
    // click shows or hides the options panel.
    buttonEngrenage = std::make_unique<juce::ImageButton> ("buttonEngrenage");
    addAndMakeVisible (buttonEngrenage.get());
    buttonEngrenage->addListener (this);
    {
        const auto gear = loadImage (BinaryData::gearIconPng, BinaryData::gearIconPngSize);
        buttonEngrenage->setImages (false, true, true,
                                    gear, 0.85f, juce::Colour (0x00000000),
                                    gear, 1.0f, juce::Colour (0x00000000),
                                    gear, 1.0f, juce::Colour (0x00000000));
    }

    // Balance, ping-pong and dry/wet sliders show whole percent values, which sendSliderValue
    // converts through the percent range.
    makeSlider (sliderBalance, "sliderBalance", juce::Slider::LinearHorizontal, inputTrack)
        ->setRange (lumarro::percent.low, lumarro::percent.high, 1.0);
    makeSlider (sliderPingPong, "sliderPingPong", juce::Slider::LinearHorizontal, inputTrack)
        ->setRange (lumarro::percent.low, lumarro::percent.high, 1.0);
    // The filter sliders already work in 0 to 1 with a step of 0, so they move continuously and
    // their values are sent unchanged.
    makeSlider (sliderHighPass, "sliderHighPass", juce::Slider::LinearHorizontal, cutTrack)->setRange (0.0, 1.0, 0.0);
    makeSlider (sliderLowPass, "sliderLowPass", juce::Slider::LinearHorizontal, cutTrack)->setRange (0.0, 1.0, 0.0);
    makeSlider (sliderDryWet, "sliderDryWet", juce::Slider::LinearHorizontal, knobTrack)
        ->setRange (lumarro::percent.low, lumarro::percent.high, 1.0);

    // Gain is shown in decibels with a step of 1 dB. A skew factor above 1 gives more of the
    // slider's travel to the upper end of the range.
    makeSlider (sliderGain, "sliderGain", juce::Slider::LinearVertical, gainTrack)
        ->setRange (lumarro::gainDecibels.low, lumarro::gainDecibels.high, 1.0);
    sliderGain->setTextBoxStyle (juce::Slider::TextBoxBelow, true, 80, 20);
    sliderGain->setSkewFactor (3.0);
    sliderGain->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x0000fff5));

    // Stays hidden except during MIDI learn. It then sits over the mode buttons and can be hovered
    // as the learn target; its value is sent unscaled.
    makeSlider (sliderMode, "sliderMode", juce::Slider::RotaryVerticalDrag, knobTrack)->setRange (0.0, 1.0, 0.01);

    // With toggling on, each click flips the state before buttonClicked runs, which is what
    // buttonClicked relies on to tell a new mode from the active one.
    buttonEngrenage->setClickingTogglesState (true);
    for (auto* button : { buttonModeShort.get(), buttonModeMedium.get(), buttonModeLong.get(), buttonModeSync.get() })
        button->setClickingTogglesState (true);

    // setSize calls resized(), which touches every component, so all of them must exist before
    // this line.
    setSize (editorWidth, editorHeight);
    // Reads the processor's mode into cachedMode, the mode buttons and the delay-time range before
    // the first tick sets the knob's value into that range.
    refreshModeControls();

    // The first tick fills every control and label from the processor.
    sorvane.parametersChanged = true;
    // Each tick takes a scope frame, refreshes the labels and reads back parameter values.
    startTimer (timerIntervalMs);

    // These look-and-feel objects are members of the editor; the destructor detaches them again
    // before the components go away.
    sliderDryWet->setLookAndFeel (&transparentLookAndFeel);
    sliderGain->setLookAndFeel (&transparentLookAndFeel);
    sliderDelayTime->setLookAndFeel (&delayTimeLookAndFeel);
    sliderDelayFeedback->setLookAndFeel (&delayFeedbackLookAndFeel);
    buttonAbout->setLookAndFeel (&transparentLookAndFeel);
    buttonSwitchGUI->setLookAndFeel (&transparentLookAndFeel);

    // Added hidden with addChildComponent; only the gear button shows it, at a fixed position.
    optionPanel = std::make_unique<OptionGUI> (sorvane);
    addChildComponent (optionPanel.get());
    optionPanel->setTopLeftPosition (300, 30);

    // Also hidden until the about area is clicked, which toggles its visibility.
    aboutPanel = std::make_unique<WelcomeGUI>();
    addChildComponent (aboutPanel.get());

    setModeImages (*buttonModeShort, BinaryData::modeShortPng, BinaryData::modeShortPngSize,
                   BinaryData::modeShortDownPng, BinaryData::modeShortDownPngSize);
    setModeImages (*buttonModeMedium, BinaryData::modeNormalPng, BinaryData::modeNormalPngSize,
                   BinaryData::modeNormalDownPng, BinaryData::modeNormalDownPngSize);
    setModeImages (*buttonModeLong, BinaryData::modeLongPng, BinaryData::modeLongPngSize,
                   BinaryData::modeLongDownPng, BinaryData::modeLongDownPngSize);
    setModeImages (*buttonModeSync, BinaryData::modeSyncPng, BinaryData::modeSyncPngSize,
                   BinaryData::modeSyncDownPng, BinaryData::modeSyncDownPngSize);

    sliderMode->setVisible (false);

    // The background variant is kept in the processor, so an editor opened later shows the same
    // background and the saved state carries it.
    guiVariant = sorvane.idxGUI;
    showBackground();

    // Double-click values are in the units each slider shows: 50 % for the percent sliders, 0 for
    // the normalised filter sliders, 0 dB for gain.
    sliderBalance->setDoubleClickReturnValue (true, 50.0);
    sliderPingPong->setDoubleClickReturnValue (true, 50.0);
    sliderLowPass->setDoubleClickReturnValue (true, 0.0);
    sliderHighPass->setDoubleClickReturnValue (true, 0.0);
    sliderDryWet->setDoubleClickReturnValue (true, 50.0);
    sliderGain->setDoubleClickReturnValue (true, 0.0);
}

SorvaneAudioProcessorEditor::~SorvaneAudioProcessorEditor()
{
    // Runs while the sliders still exist, since it writes a property on each of them. It also
    // clears the processor's learn index and flag, so no controller is bound after the editor has
    // closed.
    setMidiLearnMode (false);

    // Every component that was given one of the editor's look-and-feel members is detached from it
    // before those members are destroyed.
    for (auto* slider : { sliderDryWet.get(), sliderGain.get(), sliderDelayTime.get(), sliderDelayFeedback.get() })
        slider->setLookAndFeel (nullptr);
    buttonAbout->setLookAndFeel (nullptr);
    buttonSwitchGUI->setLookAndFeel (nullptr);

    sliderDelayTime = nullptr;
    sliderDelayFeedback = nullptr;
    oscillo = nullptr;
    buttonModeShort = nullptr;
    buttonModeMedium = nullptr;
    buttonModeLong = nullptr;
    buttonModeSync = nullptr;
    labelTmin = nullptr;
    labelTmax = nullptr;
    buttonAbout = nullptr;
    labelDelayTime = nullptr;
    labelDelayFeedback = nullptr;
    labelBalance = nullptr;
    labelPingPong = nullptr;
    labelLowCut = nullptr;
    labelHighCut = nullptr;
    labelOutput = nullptr;
    labelGainValue = nullptr;
    buttonSwitchGUI = nullptr;
    buttonEngrenage = nullptr;
    sliderBalance = nullptr;
    sliderPingPong = nullptr;
    sliderHighPass = nullptr;
    sliderLowPass = nullptr;
    sliderDryWet = nullptr;
    sliderGain = nullptr;
    sliderMode = nullptr;
}

//==============================================================================
juce::Slider* SorvaneAudioProcessorEditor::makeSlider (std::unique_ptr<juce::Slider>& member, const char* name,
                                                      juce::Slider::SliderStyle style, juce::uint32 trackColour)
{
    // Creates the slider, adds it to the editor, styles it, hides its text box and registers the
    // editor as its listener. The returned pointer is for chaining; the unique_ptr member keeps
    // ownership.
    member = std::make_unique<juce::Slider> (name);
    auto& slider = *member;
    addAndMakeVisible (slider);
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00ffffff));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (trackColour));
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffffffff));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::grey);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0x3affffff));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.addListener (this);
    return &slider;
}

juce::Label* SorvaneAudioProcessorEditor::makeLabel (std::unique_ptr<juce::Label>& member, const char* name,
                                                    const char* text, float fontHeight)
{
    // The text is passed through translate. The label is centred and cannot be edited, so users
    // only ever see values written by the timer.
    member = std::make_unique<juce::Label> (name, juce::translate (text));
    auto& label = *member;
    addAndMakeVisible (label);
    label.setFont (juce::Font (fontHeight, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return &label;
}

juce::ImageButton* SorvaneAudioProcessorEditor::makeModeButton (std::unique_ptr<juce::ImageButton>& member,
                                                               const char* name)
{
    // Mode buttons get connected edges, the editor as listener and placeholder images; the
    // constructor replaces the images later.
    member = std::make_unique<juce::ImageButton> (name);
    auto& button = *member;
    addAndMakeVisible (button);
    button.addListener (this);
    button.setConnectedEdges (allEdges);
    setModeImages (button, BinaryData::modePlaceholderPng, BinaryData::modePlaceholderPngSize,
                   BinaryData::modePlaceholderDownPng, BinaryData::modePlaceholderDownPngSize);
    return &button;
}

//==============================================================================
void SorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    // Stretches the whole background image onto the full editor area, whatever the image's own
    // size is.
    g.drawImage (backgroundImage, 0, 0, editorWidth, editorHeight,
                 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight(), false);
}

void SorvaneAudioProcessorEditor::resized()
{
    // Every position is in fixed editor pixels matching the background artwork; nothing here
    // scales when the size changes.
    sliderDelayTime->setBounds (446, 124, 70, 70);
    sliderDelayFeedback->setBounds (295, 124, 70, 70);
    oscillo->setBounds (286, 224, 236, 83);
    buttonModeShort->setBounds (569, 177, 53, 18);
    buttonModeMedium->setBounds (569, 197, 53, 18);
    buttonModeLong->setBounds (569, 217, 53, 18);
    buttonModeSync->setBounds (569, 237, 53, 18);
    labelTmin->setBounds (415, 199, 45, 18);
    labelTmax->setBounds (505, 199, 48, 18);
    buttonAbout->setBounds (0, 0, 166, 30);
    labelDelayTime->setBounds (459, 199, 47, 18);
    labelDelayFeedback->setBounds (307, 199, 47, 18);
    labelBalance->setBounds (154, 46, 37, 12);
    labelPingPong->setBounds (154, 89, 37, 12);
    labelLowCut->setBounds (148, 148, 41, 12);
    labelHighCut->setBounds (148, 192, 41, 12);
    labelOutput->setBounds (154, 250, 37, 12);
    labelGainValue->setBounds (12, 59, 37, 12);
    buttonSwitchGUI->setBounds (322, 74, 166, 32);
    buttonEngrenage->setBounds (593, 6, 18, 18);
    sliderBalance->setBounds (48, 47, 142, 40);
    sliderPingPong->setBounds (48, 90, 142, 40);
    sliderHighPass->setBounds (48, 149, 142, 40);
    sliderLowPass->setBounds (48, 193, 142, 40);
    sliderDryWet->setBounds (48, 251, 142, 40);
    sliderGain->setBounds (12, 71, 37, 196);
    // The hidden mode slider covers 566 to 620 across and 175 to 257 down, which takes in all four
    // mode buttons (569 to 622, 177 to 255), so during learn the mode area is hovered through it.
    sliderMode->setBounds (566, 175, 54, 82);
}

//==============================================================================
int SorvaneAudioProcessorEditor::parameterIndexForName (const juce::String& componentName)
{
    // Each slider is named after its parameter's state element, crossed filter names included.
    for (const auto& parameter : lumarro::parameterTable)
        if (componentName == "slider" + juce::String (parameter.stateElement))
            return parameter.index;

    // Returns -1 for any name with no table entry, such as the mode slider's if the table holds no
    // matching state element; sendGesture checks for this.
    return -1;
}

int SorvaneAudioProcessorEditor::getControlParameterIndex (juce::Component& control)
{
    // Looks up by the control's component name, so renaming a slider changes which parameter it
    // maps to.
    return parameterIndexForName (control.getName());
}

//==============================================================================
void SorvaneAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    // Listener callbacks forward only non-null sliders; what each slider sends is decided by the
    // helpers below.
    if (slider != nullptr)
        sendSliderValue (*slider);
}

void SorvaneAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (slider != nullptr)
        sendGesture (*slider, true);
}

void SorvaneAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (slider != nullptr)
        sendGesture (*slider, false);
}

void SorvaneAudioProcessorEditor::sendSliderValue (juce::Slider& slider)
{
    // Converts the value the slider shows into the normalised value the host stores, choosing the
    // conversion by which slider moved.
    const double x = slider.getValue();
    double value = 0.0;

    if (&slider == sliderDelayTime.get())
    {
        // In Sync the knob holds a note index, and otherwise seconds within the current mode's
        // range, so the conversion follows the processor's mode at the moment of the move.
        value = sorvane.currentMode == Sync ? lumarro::noteIndexRange.toNormalised (x)
                                            : lumarro::currentDelayRange (sorvane).toNormalised (x);
    }
    else if (&slider == sliderDelayFeedback.get())              value = lumarro::feedbackPercent.toNormalised (x);
    else if (&slider == sliderMode.get())                       value = x;
    else if (&slider == sliderBalance.get()
             || &slider == sliderPingPong.get()
             || &slider == sliderDryWet.get())                  value = lumarro::percent.toNormalised (x);
    else if (&slider == sliderLowPass.get()
             || &slider == sliderHighPass.get())                value = x;
    else if (&slider == sliderGain.get())                       value = lumarro::gainDecibels.toNormalised (x);
    else                                                        return;

    // Sets the processor's value and informs the host; the processor then raises
    // parametersChanged, and the next tick reads the value back.
    sorvane.notifyHostOfParameter (parameterIndexForName (slider.getName()), (float) value);
}

void SorvaneAudioProcessorEditor::sendGesture (juce::Slider& slider, bool starting)
{
    // The mode control sends its value directly, without a gesture.
    if (&slider == sliderMode.get())
        return;

    // The index is looked up from the slider's name, as in sendSliderValue.
    const int index = parameterIndexForName (slider.getName());

    if (index < 0)
        return;

    // Uses the index-based gesture calls, which JUCE marks as deprecated, so their warnings are
    // silenced around just these lines.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    if (starting)
        sorvane.beginParameterChangeGesture (index);
    else
        sorvane.endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

//==============================================================================
void SorvaneAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Clicking toggles the state first, so inside this handler a button that is now on was off
    // before the click and stands for a newly chosen mode.
    const juce::Button* modeButtons[] = { buttonModeShort.get(), buttonModeMedium.get(),
                                          buttonModeLong.get(), buttonModeSync.get() };

    // For example, a click on the third button, mode 2, sends 0.66. The other buttons are not
    // switched off here; refreshModeControls does that on a later tick once the processor reports
    // the change.
    for (int mode = 0; mode < 4; ++mode)
    {
        if (button != modeButtons[mode])
            continue;

        // A click on the active mode's button would switch it off: keep it on, send nothing.
        if (button->getToggleState())
            sorvane.notifyHostOfParameter (SorvaneAudioProcessor::modeIndex, modeValues[mode]);
        else
            button->setToggleState (true, juce::dontSendNotification);

        return;
    }

    if (button == buttonAbout.get())
    {
        // Each click on the about area flips the about panel's visibility.
        aboutPanel->setVisible (! aboutPanel->isVisible());
    }
    else if (button == buttonSwitchGUI.get())
    {
        // Cycles the variant between 0 and 1: 0 becomes 1, and 1 or any larger value becomes 0.
        guiVariant = guiVariant <= 0 ? guiVariant + 1 : 0;
        // Stored in the processor so that getStateInformation saves it.
        sorvane.idxGUI = guiVariant;
        showBackground();
        repaint();
    }
    else if (button == buttonEngrenage.get())
    {
        // Closing the options panel calls switchLearnOff on it before hiding it.
        if (optionPanel->isVisible())
        {
            optionPanel->switchLearnOff();
            optionPanel->setVisible (false);
        }
        else
        {
            optionPanel->setVisible (true);
        }
    }
}

void SorvaneAudioProcessorEditor::showBackground()
{
    // Any variant other than 1 shows the variant 0 image.
    backgroundImage = guiVariant == 1
                          ? loadImage (BinaryData::backgroundVariant1Jpg, BinaryData::backgroundVariant1JpgSize)
                          : loadImage (BinaryData::backgroundVariant0Jpg, BinaryData::backgroundVariant0JpgSize);
}

//==============================================================================
void SorvaneAudioProcessorEditor::timerCallback()
{
    // Read once, so that every step of this tick sees the same learn state.
    const bool learning = sorvane.midiLearnActive;

    takeScopeFrame();
    // The scope repaints on every tick, whether or not a new block arrived.
    oscillo->repaint();

    if (learning)
    {
        // The first hovered slider in this list becomes the learn target; -1 means none is
        // hovered.
        int target = -1;

        for (auto* slider : { sliderLowPass.get(), sliderDelayTime.get(), sliderDelayFeedback.get(),
                              sliderPingPong.get(), sliderHighPass.get(), sliderDryWet.get(),
                              sliderBalance.get(), sliderGain.get(), sliderMode.get() })
        {
            if (slider->isMouseOverOrDragging())
            {
                target = parameterIndexForName (slider->getName());
                break;
            }
        }

        // Written on every tick while learning, so the target follows the mouse. The processor
        // binds a controller only when the index is a valid parameter.
        sorvane.midiLearnIndex = target;
    }

    // Range labels follow the mode buttons whether or not learn is on.
    updateRangeLabels();

    if (! learning)
        updateValueLabels();

    // Taken before the refresh reads the values, so that a change landing meanwhile is not lost.
    if (sorvane.parametersChanged.exchange (false, std::memory_order_acquire))
        refreshFromProcessor();
}

void SorvaneAudioProcessorEditor::takeScopeFrame()
{
    // The scope draws a copy: the frame taken goes back to the audio thread when the message
    // thread next takes one, which another editor of the same instance may do.
    scopeFrame = sorvane.scopeBuffer.takeLatest();
    // A short block fills fewer than the full 512 samples, so the scope's count must follow each
    // frame it is given.
    oscillo->sampleCount = scopeFrame.sampleCount;
}

void SorvaneAudioProcessorEditor::updateRangeLabels()
{
    const juce::Button* modeButtons[] = { buttonModeShort.get(), buttonModeMedium.get(),
                                          buttonModeLong.get(), buttonModeSync.get() };

    for (int mode = 0; mode < 4; ++mode)
    {
        // Only the first hovered mode button's range is shown, and the loop returns as soon as it
        // finds one.
        if (modeButtons[mode]->isMouseOverOrDragging())
        {
            const auto [shortest, longest] = lumarro::modeRangeTexts (mode);
            labelTmin->setText (shortest, juce::dontSendNotification);
            labelTmax->setText (longest, juce::dontSendNotification);
            labelTmin->setVisible (true);
            labelTmax->setVisible (true);
            return;
        }
    }

    labelTmin->setVisible (false);
    // No mode button is hovered, so both range labels are hidden.
    labelTmax->setVisible (false);
}

void SorvaneAudioProcessorEditor::updateValueLabels()
{
    // The pairs are crossed on purpose: the low-pass slider sets the high cut and the high-pass
    // slider the low cut, matching how refreshFromProcessor fills them.
    const std::pair<juce::Label*, juce::Slider*> hoverLabels[] = {
        { labelGainValue.get(), sliderGain.get() },
        { labelBalance.get(), sliderBalance.get() },
        { labelPingPong.get(), sliderPingPong.get() },
        { labelHighCut.get(), sliderLowPass.get() },
        { labelLowCut.get(), sliderHighPass.get() },
        { labelOutput.get(), sliderDryWet.get() },
    };

    for (const auto& [label, slider] : hoverLabels)
        label->setVisible (slider->isMouseOverOrDragging());
}

void SorvaneAudioProcessorEditor::refreshFromProcessor()
{
    // Reads every value once at the start, so a change from another thread during the refresh
    // cannot mix old and new values.
    const float highCut = sorvane.getParameter (SorvaneAudioProcessor::highCutIndex);
    const float delayTime = sorvane.getParameter (SorvaneAudioProcessor::delayTimeIndex);

    // Seconds in the current range; in Sync the knob and label show a note value instead.
    const float stored = sorvane.parameterValues[SorvaneAudioProcessor::delayTimeIndex];
    const float seconds = lumarro::currentDelayRange (sorvane).fromNormalised (stored);

    const float feedback = sorvane.getParameter (SorvaneAudioProcessor::delayFeedbackIndex);
    const float pingPong = sorvane.getParameter (SorvaneAudioProcessor::pingPongIndex);
    const float lowCut = sorvane.getParameter (SorvaneAudioProcessor::lowCutIndex);
    const float dryWet = sorvane.getParameter (SorvaneAudioProcessor::dryWetIndex);
    const float balance = sorvane.getParameter (SorvaneAudioProcessor::balanceIndex);
    const float gain = sorvane.getParameter (SorvaneAudioProcessor::gainIndex);

    // Must run before setting the delay-time value: otherwise setValue would clamp the new value
    // to the old mode's range.
    if (cachedMode != sorvane.currentMode)
        refreshModeControls();

    // Without notifications, setValue does not call sliderValueChanged, so reading the processor's
    // values back sends nothing to the host.
    const auto quietly = juce::dontSendNotification;

    // In Sync the knob shows the rounded and clamped note index; otherwise it shows seconds within
    // the current range.
    sliderDelayTime->setValue (cachedMode == Sync ? (double) SorvaneAudioProcessor::noteIndexForValue (delayTime)
                                                  : (double) seconds,
                               quietly);
    sliderDelayFeedback->setValue (lumarro::feedbackPercent.fromNormalised (feedback), quietly);
    sliderPingPong->setValue (lumarro::percent.fromNormalised (pingPong), quietly);
    // The low-pass slider carries the high cut and the high-pass slider the low cut, both already
    // normalised.
    sliderLowPass->setValue (highCut, quietly);
    sliderHighPass->setValue (lowCut, quietly);
    sliderDryWet->setValue (lumarro::percent.fromNormalised (dryWet), quietly);
    sliderBalance->setValue (lumarro::percent.fromNormalised (balance), quietly);
    sliderGain->setValue (lumarro::gainDecibels.fromNormalised (gain), quietly);

    // Label texts are built from the normalised values; the delay label also gets the mode and the
    // seconds, so it can show either a time or a note.
    labelDelayTime->setText (lumarro::delayTimeText (cachedMode, delayTime, seconds), quietly);
    labelDelayFeedback->setText (lumarro::feedbackText (feedback), quietly);
    labelGainValue->setText (lumarro::gainText (gain), quietly);
    labelBalance->setText (lumarro::percentText (balance), quietly);
    labelPingPong->setText (lumarro::percentText (pingPong), quietly);
    labelLowCut->setText (lumarro::lowCutText (lowCut), quietly);
    labelHighCut->setText (lumarro::highCutText (highCut), quietly);
    labelOutput->setText (lumarro::percentText (dryWet), quietly);
}

//==============================================================================
void SorvaneAudioProcessorEditor::refreshModeControls()
{
    // Updated first, so the comparison in refreshFromProcessor stops calling this until the mode
    // changes again.
    cachedMode = sorvane.currentMode;

    juce::Button* modeButtons[] = { buttonModeShort.get(), buttonModeMedium.get(),
                                    buttonModeLong.get(), buttonModeSync.get() };

    // Clears every button first, so exactly one stays on; a mode outside the four leaves all of
    // them off and the delay range unchanged.
    for (auto* button : modeButtons)
        button->setToggleState (false, juce::dontSendNotification);

    if (cachedMode >= Short && cachedMode <= Long)
    {
        // cachedMode indexes the array directly, in the button order Short, Medium, Long.
        modeButtons[cachedMode]->setToggleState (true, juce::dontSendNotification);
        const auto range = lumarro::currentDelayRange (sorvane);
        // A step of 0.001, one millisecond in seconds.
        sliderDelayTime->setRange (range.low, range.high, 0.001);
    }
    else if (cachedMode == Sync)
    {
        buttonModeSync->setToggleState (true, juce::dontSendNotification);
        // Note indices are whole numbers, so the knob steps by 1.
        sliderDelayTime->setRange (lumarro::noteIndexRange.low, lumarro::noteIndexRange.high, 1.0);
    }
}

void SorvaneAudioProcessorEditor::setMidiLearnMode (bool on)
{
    if (! on)
        sorvane.midiLearnIndex = -1;

    sorvane.midiLearnActive = on;

    for (auto* slider : { sliderLowPass.get(), sliderDelayTime.get(), sliderDelayFeedback.get(),
                          sliderPingPong.get(), sliderHighPass.get(), sliderDryWet.get(),
                          sliderBalance.get(), sliderGain.get(), sliderMode.get() })
        slider->getProperties().set ("midiLearnOn", on);

    // Shows the mode slider only during learn, so that the mode area can be hovered as a learn
    // target.
    sliderMode->setVisible (on);
}

//==============================================================================
// The processor's editor factory lives beside the editor, so the processor library itself
// stays free of the GUI.
juce::AudioProcessorEditor* SorvaneAudioProcessor::createEditor()
{
    // The host owns and deletes the returned editor; the editor keeps a reference to this
    // processor.
    return new SorvaneAudioProcessorEditor (*this);
}

bool SorvaneAudioProcessor::hasEditor() const
{
    // Reports that this processor provides an editor, the one built by createEditor above.
    return true;
}
