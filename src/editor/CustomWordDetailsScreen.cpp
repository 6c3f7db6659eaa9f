/*
 * Runs the screen for one custom word: typing it, recording and playing its sound, saving,
 * respelling and deleting it. Init builds the nodes for add, view or edit mode, and a frame ticker
 * then drives a named state machine through OnFrame and UpdateStateMachine. Microphone samples
 * reach the take only while the state is "recording", and a later save job hands the take to the
 * storage. The button handlers check the current state before acting, so a handler that ends a
 * playback or a take must also move the state on. A finished save, rename or delete leaves through
 * Leave, which asks the container to switch to the word list.
 */
#include "editor/CustomWordDetailsScreen.h"
#include "data/CustomWordQueries.h"
#include "data/CustomWordText.h"
#include "editor/CustomWordStorage.h"
#include "editor/EditorScreensContainer.h"
#include "editor/Take.h"
#include "editor/TakeEncoder.h"
#include "editor/VolumeGage.h"
#include "editor/WaveformDisplay.h"
#include "media/ByteArraySoundPlayer.h"
#include "media/SoundManager.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/FrameTicker.h"
#include "platform/TextInput.h"
#include "platform/TextNode.h"
#include "platform/Timer.h"
#include "platform/audio/Microphone.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/HelpDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/Tracer.h"
#include "ui/DialogHost.h"
#include "ui/Layout.h"
#include "ui/Settings.h"
#include "ui/Settings.h"
#include "ui/TextFieldUtils.h"
#include <algorithm>
#include <cmath>

namespace {
// These names are the keys of the state machine, registered in the constructor and compared as
// text throughout. A new state has to be registered there and considered in each handler that
// lists the states it accepts.
const QString IDLE = QStringLiteral("idle");
const QString DELAY_BEFORE_RECORDING = QStringLiteral("delay_before_recording");
const QString RECORDING = QStringLiteral("recording");
const QString DELAY_BEFORE_SAVING = QStringLiteral("delay_before_saving");
const QString SAVING = QStringLiteral("saving");
const QString PLAYING = QStringLiteral("playing");
const QString DELETING = QStringLiteral("deleting");
constexpr qreal DISABLED_OPACITY = 0.5;
const QColor WAVE_BACKGROUND(0x1B, 0x2A, 0x4A);
const QColor WAVE_TRACK(0x35, 0x4C, 0x7A);
const QColor PLAY_POSITION(0xFF, 0xD2, 0x3F);
}  // namespace

// Four steps here match the four numbered badges that UpdateLayout places beside the bands in add
// mode. The text is also what FitStatusSize measures, so a longer text can make all status lines
// of this mode smaller.
const QString CustomWordDetailsScreen::ADD_INSTRUCTIONS = QStringLiteral(
    "Step 1: Enter the word. \n"
    "Step 2: Press the \"Start\" button, say the word, and press the \"Stop\" button. \n"
    "Step 3: Listen to your recording. If you don't like it, go back to Step 2. \n"
    "Step 4: Press \"Save\". Done ! \n"
    "\n"
    "Note: Recording time is limited to 3 seconds.");
const QString CustomWordDetailsScreen::VIEW_INSTRUCTIONS = QStringLiteral(
    "To record a new sound for this word, press the \"Replace Sound\" button. \n"
    "To correct the spelling, change the word and press \"Save\": the recording stays. \n"
    "\n"
    "To delete the word, press the \"Delete\" button. Note: The sound will also be deleted.");
const QString CustomWordDetailsScreen::SOUND_MISSING_MESSAGE = QStringLiteral(
    "This word's recording is missing or damaged, so it is left out of games. \n"
    "Press \"Replace Sound\" to record it again.");
// Three steps, because the word is already known in edit mode; UpdateLayout numbers the badges 1
// to 3 from the recording band down to match.
const QString CustomWordDetailsScreen::EDIT_INSTRUCTIONS = QStringLiteral(
    "Step 1: Press the \"Start\" button, say the word, and press the \"Stop\" button. \n"
    "Step 2: Listen to your recording. If you don't like it, go back to Step 1. \n"
    "Step 3: Press \"Save\". Done ! \n"
    "\n"
    "Note: Recording time is limited to 3 seconds.");
const QString CustomWordDetailsScreen::HELP_TEXT = QStringLiteral(
    "Tips for better recordings:\n"
    "\n"
    "1) Record in a quiet room.\n"
    "\n"
    "2) Face the device's microphone.\n"
    "\n"
    "3) Start speaking as soon as the \"Recording\" sign turns on.\n"
    "\n"
    "4) Record as many takes as you need. Don't get discouraged!\n"
    "\n"
    "5) Remember to press \"Save\" when the word is ready.");
const QString CustomWordDetailsScreen::NO_MICROPHONE_MESSAGE = QStringLiteral(
    "Sorry, it appears that your device either doesn't have a microphone or its microphone is turned off.\n"
    "\n"
    "A device with a working microphone is required to record custom words.");
const QString CustomWordDetailsScreen::SAVE_FAILED_MESSAGE =
    QStringLiteral("Sorry, the word could not be saved. Your recording is still here: please try Save again.");
const QString CustomWordDetailsScreen::DELETE_FAILED_MESSAGE =
    QStringLiteral("Sorry, the word could not be deleted. Please try again.");
const QString CustomWordDetailsScreen::RENAME_FAILED_MESSAGE =
    QStringLiteral("Sorry, the spelling could not be changed. Please try again.");

CustomWordDetailsScreen::CustomWordDetailsScreen(EditorScreensContainer* container, QGraphicsItem* parent)
    : IMobileView(container->Ui(), parent), m_container(container), m_state(QStringLiteral("CustomWordDetailsScreen"))
{
    // States given a duration can time out, which UpdateStateMachine checks on each tick. Those
    // without one end through an event instead: "playing" when the channel finishes, "saving" when
    // the job finishes, "deleting" when the storage call returns.
    m_state.AddValidState(IDLE);
    m_state.AddValidState(DELAY_BEFORE_RECORDING, DELAY_BEFORE_RECORDING_MS);
    m_state.AddValidState(RECORDING, RECORDING_TIME_MAX);
    m_state.AddValidState(DELAY_BEFORE_SAVING, DELAY_BEFORE_SAVING_MS);
    m_state.AddValidState(SAVING);
    m_state.AddValidState(PLAYING);
    m_state.AddValidState(DELETING);
    m_take = new Take(this);
    m_takeEncoder = new TakeEncoder(m_take, this);
    // A recording can end in three ways: the take is full, the state times out, or Stop is
    // pressed. All go through OnStop, and the state check lets whichever comes first win.
    connect(m_take, &Take::LimitReached, this, [this] {
        if (StateName() == RECORDING)
            OnStop();
    });
    m_ticker = new FrameTicker(this);
    connect(m_ticker, &FrameTicker::Tick, this, &CustomWordDetailsScreen::OnFrame);
    m_micCheck = new Timer(this);
    m_micCheck->SetSingleShot(true);
    connect(m_micCheck, &Timer::Timeout, this, &CustomWordDetailsScreen::OnMicrophoneCheck);
    VolumeGage::RegisterArt();
}

// CleanUp normally releases the microphone first, and then this call finds none and does nothing.
// It covers a screen destroyed without CleanUp.
CustomWordDetailsScreen::~CustomWordDetailsScreen() { ReleaseMicrophone(); }

SimpleButtonExtended* CustomWordDetailsScreen::DoneButton() const
{
    return m_panel ? m_panel->Control(QStringLiteral("backButton")) : nullptr;
}

bool CustomWordDetailsScreen::IsButtonOn(const SimpleButtonExtended* button)
{
    return button && button->isVisible() && button->IsButtonEnabled();
}

QString CustomWordDetailsScreen::StatusText() const { return m_status ? m_status->GetText() : QString(); }

// Must run before the screen is used, as it creates the nodes that the other methods rely on. In
// add mode the given word is ignored and the field starts empty; otherwise the stored entry is
// looked up, and its key, sound file and spelling are kept for later rename, replace or delete
// calls.
void CustomWordDetailsScreen::Init(int mode, const QString& word, const QString& topic)
{
    m_topic = topic;
    m_bUnsavedSound = false;
    const QString theWord = mode == MODE_ADD ? QString() : word;
    if (mode == MODE_ADD) {
        m_mode = MODE_ADD;
        AcquireMicrophone();
    } else {
        // Any value other than add or edit ends up as view mode. The mode is set directly here, so
        // the SetMode call further down sees no switch into edit and does not ask for the
        // microphone a second time.
        m_mode = mode == MODE_EDIT ? MODE_EDIT : MODE_VIEW;
        if (m_mode == MODE_EDIT)
            AcquireMicrophone();
        const CustomWordQueries::Entry entry = m_container->Services().data.CustomWords().FindWord(topic, word);
        m_wordPkInQuestionsTable = entry.pk;
        m_existingSoundFileName = entry.soundFileId;
        // A negative key means the lookup found nothing, and then the spelling passed in serves as
        // the stored one. View mode compares the field with this value to decide whether there is
        // a change to save.
        m_storedWord = entry.pk >= 0 ? entry.word : word;
        if (!m_existingSoundFileName.isEmpty()) {
            m_soundManager = new SoundManager(m_container->Services().storageDir + QLatin1Char('/'),
                                              {m_existingSoundFileName}, SoundAsset::KIND_CUSTOM_SOUND, this);
            m_existingSound = m_soundManager->GetAsset(m_existingSoundFileName);
            if (m_existingSound) {
                connect(m_existingSound, &SoundAsset::Loaded, this, &CustomWordDetailsScreen::ShowStoredWaveform);
                // The failure is remembered so that view mode shows the missing-sound message
                // instead of its instructions. Outside "idle" the status line may be showing
                // progress, so it is left alone; the first idle tick calls ShowInstructions and
                // picks the flag up then.
                connect(m_existingSound, &SoundAsset::LoadFailed, this, [this] {
                    m_bStoredSoundFailed = true;
                    if (StateName() == IDLE)
                        ShowInstructions();
                });
                // A sound that is already loaded will not announce it again, so it is handled at
                // once. The waveform node does not exist yet at this point; ShowStoredWaveform
                // tolerates that, and the UpdateLayout call at the end of Init draws the picture
                // in view mode.
                if (m_existingSound->IsReady())
                    ShowStoredWaveform();
            }
        }
    }

    const QSizeF size = m_ui.layout->size();
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("CustomWordDetailsScreen_bkg")));
    if (m_bkg)
        AddChild(m_bkg);
    m_bands = new ShapeNode;
    AddChild(m_bands);
    for (int i = 1; i <= 4; ++i) {
        auto* badge = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("StepNumber")));
        if (!badge)
            continue;
        if (TextNode* text = badge->TextField(QStringLiteral("m_text")))
            text->SetText(QString::number(i));
        AddChild(badge);
        m_steps << badge;
    }

    // Anything may be typed; Save says what is not allowed rather than the
    // field dropping or cutting it.
    m_wordField = new TextInput;
    m_wordField->SetText(theWord);
    AddChild(m_wordField);
    // Connected after the initial SetText, so filling in the stored word does not count as typing
    // and does not reach UpdateSaveButton before the Save button exists.
    connect(m_wordField, &TextInput::TextChanged, this, [this] { UpdateSaveButton(); });
    m_hideKeyboard = new SimpleButtonExtended(QStringLiteral("HideKeyboard_button_art"), QString(), QStringLiteral("hideKeyboard"));
    connect(m_hideKeyboard, &SimpleButtonExtended::ButtonClicked, this, [this] { m_wordField->ClearFocus(); });
    m_hideKeyboard->setVisible(false);
    AddChild(m_hideKeyboard);

    m_start = new SimpleButtonExtended(QStringLiteral("BasicButton2_art"), QStringLiteral("start"), QStringLiteral("start"));
    m_stop = new SimpleButtonExtended(QStringLiteral("BasicButton2_art"), QStringLiteral("stop"), QStringLiteral("stop"));
    // Start reacts to the press itself, so that a second quick press finds it disarmed.
    connect(m_start, &ArtButton::Pressed, this, &CustomWordDetailsScreen::OnStart);
    connect(m_stop, &SimpleButtonExtended::ButtonClicked, this, &CustomWordDetailsScreen::OnStop);
    m_gauge = new VolumeGage;
    m_sign = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("Recording_Indicator")));
    if (m_sign) {
        m_sign->GoToFrame(QStringLiteral("off"));
        AddChild(m_sign);
    }
    m_waveform = new WaveformDisplay;
    // The picture draws itself; a plain node is marked as drawing nothing.
    m_play = new SimpleButtonExtended(QStringLiteral("PlayAudio_button_art"), QString(), QStringLiteral("play"), 1.1);
    connect(m_play, &SimpleButtonExtended::ButtonClicked, this, &CustomWordDetailsScreen::OnPlay);
    m_save = new SimpleButtonExtended(QStringLiteral("BasicButtonOneLine2_art"), QStringLiteral("save"), QStringLiteral("save"));
    connect(m_save, &SimpleButtonExtended::ButtonClicked, this, &CustomWordDetailsScreen::OnSave);
    m_replace = new SimpleButtonExtended(QStringLiteral("BasicButtonTwoLine2_art"), QStringLiteral("replace\nsound"),
                                         QStringLiteral("replace"));
    connect(m_replace, &SimpleButtonExtended::ButtonClicked, this, &CustomWordDetailsScreen::OnReplaceSound);
    m_delete = new SimpleButtonExtended(QStringLiteral("WarningButtonOneLine2_art"), QStringLiteral("delete"), QStringLiteral("delete"));
    // The editor's one warning colour marks the action that destroys a word.
    connect(m_delete, &SimpleButtonExtended::ButtonClicked, this, &CustomWordDetailsScreen::OnDelete);
    for (Node* n : std::initializer_list<Node*>{m_start, m_stop, m_gauge, m_waveform, m_play, m_save, m_replace, m_delete})
        AddChild(n);

    m_status = new TextNode;
    m_status->SetMultiline(true);
    m_status->SetWordWrap(true);
    m_status->SetSelectable(false);
    AddChild(m_status);

    m_panel = new ControlsPanel(this);
    m_panel->Init({QStringLiteral("backButton"), QStringLiteral("helpButton")});
    AddChild(m_panel);

    Q_UNUSED(size);
    // The mode and state are set once all nodes exist, since SetMode writes the status text. The
    // buttons get their starting state here directly; later the first tick in "idle" sets Start
    // and Stop, and UpdateSaveButton sets Save.
    SetMode(m_mode);
    ChangeState(IDLE);
    EnableButton(m_save, false);
    EnableButton(m_replace, true);
    EnableButton(m_delete, true);
    EnableButton(m_stop, false);
    UpdateLayout();
    // Started last, because OnFrame uses the gauge, word field, waveform and play button without
    // null checks.
    m_ticker->Start();
}

// Enabled state and opacity are changed together, so a button that looks dimmed is also one that
// refuses presses. A null button is ignored.
void CustomWordDetailsScreen::EnableButton(SimpleButtonExtended* button, bool enabled)
{
    if (!button)
        return;
    button->SetButtonEnabled(enabled);
    button->setOpacity(enabled ? 1.0 : DISABLED_OPACITY);
}

// Switching into edit mode can be refused: when the services report no available microphone, the
// method returns with the old mode in place. Callers therefore have to look at m_mode afterwards,
// as OnReplaceSound does. It refreshes the instructions but not the layout, which the caller
// updates.
void CustomWordDetailsScreen::SetMode(int mode)
{
    if (mode == MODE_EDIT && m_mode != MODE_EDIT) {
        const EditorServices& services = m_container->Services();
        if (services.isMicrophoneAvailable && !services.isMicrophoneAvailable(true))
            return;
        AcquireMicrophone();
    }
    m_mode = mode;
    ShowInstructions();
}

void CustomWordDetailsScreen::ShowInstructions()
{
    if (!m_status)
        return;
    m_status->SetText(m_mode == MODE_VIEW && m_bStoredSoundFailed ? SOUND_MISSING_MESSAGE : Instructions());
}

// Does nothing when a microphone is already held, so it can be called again freely. If none can be
// made, m_mic stays null and OnStart tries once more. The source runs from here on, not just
// during a take, which lets the gauge move and the working check succeed before recording starts.
void CustomWordDetailsScreen::AcquireMicrophone()
{
    if (m_mic)
        return;
    const EditorServices& services = m_container->Services();
    if (!services.makeMicrophone)
        return;
    m_mic = services.makeMicrophone(this);
    if (!m_mic)
        return;
    m_mic->SetGain(MIC_GAIN);
    // Connected before Start, so the first samples delivered are not missed.
    connect(m_mic, &IMicrophoneSource::SamplesReady, this, &CustomWordDetailsScreen::OnSamples);
    m_mic->Start();
}

void CustomWordDetailsScreen::ReleaseMicrophone()
{
    if (!m_mic)
        return;
    IMicrophoneSource* mic = m_mic;
    // The member is cleared and the signals are cut before Stop, so samples delivered while
    // stopping cannot reach this screen and a second call finds nothing to release. Deletion is
    // deferred because this may run from within one of the microphone's own signals.
    m_mic = nullptr;
    disconnect(mic, nullptr, this, nullptr);
    mic->Stop();
    mic->deleteLater();
}

// The microphone keeps delivering outside a take as well. Samples that arrive in another state,
// such as the short delay before recording, are dropped here.
void CustomWordDetailsScreen::OnSamples(const QVector<float>& samples)
{
    if (StateName() != RECORDING)
        return;
    m_take->Append(samples);
}

// Zeroing the counter is what gives the new state its "first" tick in UpdateStateMachine. Changing
// the state through m_state directly would skip the setup done on that tick, such as enabling
// Start again in "idle".
void CustomWordDetailsScreen::ChangeState(const QString& name)
{
    if (m_state.change(name))
        m_nUpdatesViewSameState = 0;
}

// One tick: refresh what depends on live values, then advance the state machine. Play is
// re-evaluated here on each tick, so the other methods need not update it when a sound loads or a
// take is cleared.
void CustomWordDetailsScreen::OnFrame()
{
    // The gauge and the sign are refreshed on every second tick.
    if (m_gageUpdateCounter % 2 == 0) {
        if (m_mic) {
            const int level = m_mic->ActivityLevel();
            m_gauge->SetVolume(level / 100.0);
            // Once true, this stays true for the life of the screen. A level of 2 shows as 0.02 on
            // the gauge and already counts as working, while 0 or 1 does not. OnMicrophoneCheck
            // and the question in OnBackButton both rely on it.
            if (!m_bMicWorks)
                m_bMicWorks = level > 1;
        }
        if (m_sign)
            m_sign->GoToFrame(StateName() == RECORDING ? QStringLiteral("on") : QStringLiteral("off"));
    }
    m_hideKeyboard->setVisible(m_wordField->HasFocus() && !m_wordField->IsReadOnly());
    EnableButton(m_play, m_waveform->IsWaveformShown() && HasSomethingToPlay());
    ++m_gageUpdateCounter;
    if (StateName() == PLAYING && m_playerSoundChannel)
        m_waveform->ShowPlayPosition(m_playerSoundChannel->PositionMs(), m_playingSoundDuration, PLAY_POSITION);
    UpdateStateMachine();
}

// The state is read once at the top, so a change made in one branch takes effect on the next tick
// and at most one branch runs per call. The counter is incremented before the test: after
// ChangeState has zeroed it, the next tick sees 1 and does the one-time setup.
void CustomWordDetailsScreen::UpdateStateMachine()
{
    const QString state = StateName();
    const bool first = ++m_nUpdatesViewSameState == 1;
    if (state == IDLE) {
        if (first) {
            EnableButton(m_start, true);
            EnableButton(m_stop, false);
            ShowInstructions();
        }
    } else if (state == DELAY_BEFORE_RECORDING) {
        if (first) {
            EnableButton(m_start, false);
            m_status->SetText(QStringLiteral("recording..."));
            // From here on leaving the screen asks for confirmation, provided the microphone has
            // been seen to work. CanSave needs this flag too, along with a take that holds
            // samples.
            m_bUnsavedSound = true;
        }
        if (m_state.GetStateRemainingTime() <= 0) {
            // Stop becomes available just as samples start being kept, so the user cannot end a
            // take during the delay.
            EnableButton(m_stop, true);
            ChangeState(RECORDING);
        }
    } else if (state == RECORDING) {
        m_status->SetText(m_status->GetText() + QLatin1Char('.'));
        if (m_state.IsCurrentStateTimedout())
            OnStop();
    } else if (state == DELAY_BEFORE_SAVING) {
        if (first) {
            m_status->SetText(QStringLiteral("saving ..."));
            EnableButton(m_save, false);
            EnableButton(m_start, false);
        }
        if (m_state.IsCurrentStateTimedout())
            ChangeState(SAVING);
    } else if (state == SAVING) {
        if (first) {
            // Cleared as the save starts, and set again by OnSaveFinished if the save fails.
            m_bUnsavedSound = false;
            StartSaving();
        }
    }
}

void CustomWordDetailsScreen::OnStart()
{
    if (!m_bStartArmed || !m_start->IsButtonEnabled() || m_mode == MODE_VIEW || m_bLeaving)
        return;
    const QString state = StateName();
    if (state != IDLE && state != PLAYING)
        return;
    // Disarmed at once, before anything else changes, so a second press arriving in the same
    // moment returns at the check above. OnStop and OnMicrophoneCheck arm it again.
    m_bStartArmed = false;
    if (!m_mic)
        AcquireMicrophone();
    // A playback still running would end in "idle" and cut the new take short.
    StopPlayback();
    m_take->Clear();
    // From now on the stored sound is no longer offered for playing, even if this take ends up
    // empty; see HasSomethingToPlay.
    m_bTakeMade = true;
    // The previous take is gone: nothing can be saved until this one stops with sound.
    EnableButton(m_save, false);
    m_wordField->ClearFocus();
    EnableButton(m_start, false);
    ChangeState(DELAY_BEFORE_RECORDING);
    // Where a microphone has worked before, the verdict waits for a full recording time; otherwise
    // the separate first-time delay applies. The timer runs from the press, so the delay before
    // recording is part of it.
    m_micCheck->Start(m_ui.GetSettings().bMicrophoneWorkedAtLeastOnce ? RECORDING_TIME_MAX : MIC_CHECK_FIRST_MS);
}

void CustomWordDetailsScreen::OnStop()
{
    const QString state = StateName();
    if (state != RECORDING && state != DELAY_BEFORE_RECORDING)
        return;
    // What the microphone still holds belongs to the take: a parent who
    // presses Stop right after the word would otherwise lose its end.
    if (state == RECORDING && m_mic)
        m_mic->Flush();
    // Has to follow the flush: OnSamples accepts samples only in "recording", so changing the
    // state first would throw the flushed end of the word away.
    ChangeState(IDLE);
    m_start->SetText(QStringLiteral("start"));
    m_bStartArmed = true;
    // With fewer than three samples the waveform is left as it was.
    if (m_take->SampleCount() >= 3)
        m_waveform->DisplaySound(m_take->Samples());
    UpdateSaveButton();
}

// Runs once per started take, when the timer from OnStart fires. It does not measure anything
// itself but reads the flag that OnFrame sets from the activity level. Success is written to the
// settings, so later takes use the longer wait.
void CustomWordDetailsScreen::OnMicrophoneCheck()
{
    if (m_bLeaving)
        return;
    if (!m_bMicWorks) {
        // Abandon the take without showing it.
        m_take->Clear();
        ChangeState(IDLE);
        m_bStartArmed = true;
        EnableButton(m_stop, false);
        AlertBox::ShowCentred(this, AlertBox::OK, NO_MICROPHONE_MESSAGE, true);
        return;
    }
    m_ui.GetSettings().bMicrophoneWorkedAtLeastOnce = true;
}

bool CustomWordDetailsScreen::HasSomethingToPlay() const
{
    if (!m_take->IsEmpty())
        return true;
    // Until a new take is started, the stored sound is what there is to hear.
    return !m_bTakeMade && m_existingSound && m_existingSound->IsReady() && m_existingSound->LengthMs() > 0;
}

// Ends the sound but does not touch the state. The signal is cut before Stop so that a late
// Finished cannot pull the screen back to "idle"; a caller that goes on to something else sets the
// state itself, as OnStart does with the delay before recording.
void CustomWordDetailsScreen::StopPlayback()
{
    if (m_playerSoundChannel) {
        disconnect(m_playerSoundChannel.get(), nullptr, this, nullptr);
        m_playerSoundChannel->Stop();
        m_playerSoundChannel.reset();
    }
}

// Pressing Play during playback restarts the sound from the beginning. The new take has priority
// over the stored sound, and the stored branch can use m_existingSound without a check because
// HasSomethingToPlay has already confirmed it is there and ready.
void CustomWordDetailsScreen::OnPlay()
{
    const QString state = StateName();
    if ((state != IDLE && state != PLAYING) || !HasSomethingToPlay())
        return;
    StopPlayback();
    m_waveform->ResetPlayPosition();
    if (!m_take->IsEmpty()) {
        delete m_player;
        m_player = new ByteArraySoundPlayer(m_take->Bytes(), this);
        m_player->Play();
        m_playerSoundChannel = m_player->GetSoundChannel();
        // Length in milliseconds, used to place the position marker: a take of 2 * SAMPLING_RATE
        // samples gives 2000. The 1000.0 keeps the arithmetic in floating point, so short takes
        // are not rounded down to whole seconds.
        m_playingSoundDuration = 1000.0 * m_take->SampleCount() / SAMPLING_RATE;
    } else {
        m_playerSoundChannel = m_soundManager->playSound(m_existingSoundFileName);
        m_playingSoundDuration = m_existingSound->LengthMs();
    }
    if (!m_playerSoundChannel)
        return;
    PlaybackChannel* channel = m_playerSoundChannel.get();
    // The channel is captured so that OnPlaybackFinished can compare it with the current one and
    // ignore a signal from a playback that has since been replaced.
    connect(channel, &PlaybackChannel::Finished, this, [this, channel] { OnPlaybackFinished(channel); });
    ChangeState(PLAYING);
}

void CustomWordDetailsScreen::OnPlaybackFinished(PlaybackChannel* channel)
{
    // Only the playback on show ends "playing"; anything else is stale.
    if (!m_playerSoundChannel || m_playerSoundChannel.get() != channel || StateName() != PLAYING)
        return;
    m_waveform->ShowPlayPosition(1.0, PLAY_POSITION);
    m_playerSoundChannel.reset();
    ChangeState(IDLE);
}

// Draws the first channel of the stored sound. It can be called before the sound has loaded or
// before the waveform exists, and then draws nothing.
void CustomWordDetailsScreen::ShowStoredWaveform()
{
    if (!m_existingSound || !m_existingSound->Sound())
        return;
    const DecodedSoundPtr sound = m_existingSound->Sound();
    // The count is capped by the reported length as well as by the decoded frames. A sound of 500
    // ms gives at most SAMPLING_RATE / 2 points, and the cap by Frames keeps the loop from reading
    // past the decoded data.
    const long long frames = qMin<long long>(sound->Frames(),
                                             (long long)std::floor(sound->LengthMs() / 1000.0 * SAMPLING_RATE));
    QVector<float> mono(frames);
    for (long long i = 0; i < frames; ++i)
        mono[i] = sound->Sample(i, 0);
    if (m_waveform)
        m_waveform->DisplaySound(mono);
}

// View mode can save nothing but a changed spelling, so the tidied text is compared with the
// stored word; text that tidies back to the stored word is no change. Add and edit mode need an
// unsaved take with samples in it. An empty word is refused in all modes.
bool CustomWordDetailsScreen::CanSave() const
{
    if (m_bLeaving || !m_wordField)
        return false;
    const QString word = CustomWordText::Tidy(m_wordField->GetText());
    if (word.isEmpty())
        return false;
    if (m_mode == MODE_VIEW)
        return word != m_storedWord;
    return m_bUnsavedSound && !m_take->IsEmpty();
}

void CustomWordDetailsScreen::UpdateSaveButton()
{
    const QString state = StateName();
    EnableButton(m_save, (state == IDLE || state == PLAYING) && CanSave());
}

// Repeats the state and CanSave checks, then validates the word before anything is stopped or
// stored, so a refused word leaves the take and the screen as they were. View mode renames
// immediately, while add and edit mode go through "delay_before_saving" and "saving".
void CustomWordDetailsScreen::OnSave()
{
    const QString state = StateName();
    if ((state != IDLE && state != PLAYING) || !CanSave())
        return;
    const QString word = CustomWordText::Tidy(m_wordField->GetText());
    if (const QString problem = CustomWordText::WordProblem(word); !problem.isEmpty()) {
        AlertBox::ShowCentred(this, AlertBox::OK, problem);
        return;
    }
    // Edit mode skips the duplicate check because it keeps the stored spelling. View mode excludes
    // the word's own key, so correcting it is not reported as a clash with itself; add mode has no
    // key yet and passes -1.
    if (m_mode != MODE_EDIT) {
        const int except = m_mode == MODE_VIEW ? m_wordPkInQuestionsTable : -1;
        const int same = m_container->Services().data.CustomWords().CountSameWord(m_topic, word, except);
        if (same > 0) {
            AlertBox::ShowCentred(this, AlertBox::OK,
                                  QStringLiteral("Sorry, the word \"") + word + QStringLiteral("\" already exists in this list."));
            return;
        }
    }
    // A playback still running stops: the press acts at once.
    StopPlayback();
    if (m_mode == MODE_VIEW) {
        ChangeState(IDLE);
        Rename(word);
        return;
    }
    // StartSaving reads the word from the field, so the tidied form has to be put there first.
    m_wordField->SetText(word);
    ChangeState(DELAY_BEFORE_SAVING);
}

// Changes the spelling without a new recording. An empty result means failure: the stored word is
// kept, so the typed spelling still differs from it and Save can be pressed again. On success the
// storage returns the sound file id to use from now on.
void CustomWordDetailsScreen::Rename(const QString& word)
{
    const std::optional<QString> soundFileId =
        m_container->Storage().RenameWord(m_wordPkInQuestionsTable, m_topic, word, m_existingSoundFileName);
    if (!soundFileId) {
        AlertBox::ShowCentred(this, AlertBox::OK, RENAME_FAILED_MESSAGE);
        return;
    }
    m_storedWord = word;
    m_existingSoundFileName = *soundFileId;
    m_wordField->SetText(word);
    emit SaveEnded(true);
    Leave();
}

// Starts the job and returns; the result arrives in OnSaveFinished. Add creates a new entry, while
// replace passes the existing key and sound file. The encoder hands over what it holds for these
// samples, and ownership of that moves on to the storage call.
void CustomWordDetailsScreen::StartSaving()
{
    CustomWordStorage& storage = m_container->Storage();
    const QString word = m_wordField->GetText();
    const QVector<float>& samples = m_take->Samples();
    std::shared_ptr<EncodedTake> encoded = m_takeEncoder->HandOver(samples);
    if (m_mode == MODE_ADD)
        m_saveJob = storage.StartAdd(m_topic, word, samples, this, std::move(encoded));
    else
        m_saveJob = storage.StartReplace(m_wordPkInQuestionsTable, m_topic, word, m_existingSoundFileName, samples,
                                         this, std::move(encoded));
    connect(m_saveJob, &WordSaveJob::Progress, this, [this](int, const QString& text) { m_status->SetText(text); });
    connect(m_saveJob, &WordSaveJob::Finished, this, &CustomWordDetailsScreen::OnSaveFinished);
}

void CustomWordDetailsScreen::OnSaveFinished()
{
    WordSaveJob* job = m_saveJob;
    if (!job)
        return;
    const WordSaveJob::Result result = job->GetResult();
    if (result == WordSaveJob::Result::Done) {
        if (m_mode == MODE_ADD)
            m_wordPkInQuestionsTable = job->WordPk();
        m_existingSoundFileName = job->SoundFileId();
        m_bUnsavedSound = false;
        // The state must leave "saving" and the unsaved flag must be cleared before OnBackButton
        // is called. Otherwise it would return without leaving, or ask whether to discard a word
        // that has just been stored.
        ChangeState(IDLE);
        emit SaveEnded(true);
        OnBackButton();
        return;
    }
    if (result == WordSaveJob::Result::Cancelled)
        return;
    // Nothing was stored: the take stays here, unsaved, and can be saved again.
    SuperTracer::Log(QStringLiteral("word save failed: ") + job->Error(), 0);
    m_bUnsavedSound = true;
    ChangeState(IDLE);
    EnableButton(m_save, !m_wordField->GetText().isEmpty());
    AlertBox::ShowCentred(this, AlertBox::OK, SAVE_FAILED_MESSAGE);
    emit SaveEnded(false);
}

void CustomWordDetailsScreen::OnBackButton()
{
    const QString state = StateName();
    // While the word is being stored the screen stays; the save leaves by itself.
    if (m_bLeaving || state == DELAY_BEFORE_SAVING || state == SAVING || state == DELETING)
        return;
    // The question is asked only if the microphone has been seen to work; without that there is no
    // recording worth keeping, and the screen leaves directly. Any answer other than "YES" keeps
    // the screen and the take.
    if (m_bUnsavedSound && m_bMicWorks) {
        AlertBox* box = AlertBox::ShowCentred(this, AlertBox::YESNO, QStringLiteral("The word has not been saved. Exit anyway?"));
        box->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this](const CustomEvent& e) {
            if (e.m_customMessage == QLatin1String("YES"))
                Leave();
        });
        return;
    }
    Leave();
}

void CustomWordDetailsScreen::Leave()
{
    if (m_bLeaving)
        return;
    // The container can refuse the switch. The flag then stays false, so the timer and any
    // playback go on and leaving can be tried again. Once it is true, the handlers that check it
    // ignore further presses.
    m_bLeaving = m_container->Switch_CustomWordDetailsScreen_to_CustomWordsListScreen();
    if (m_bLeaving) {
        m_micCheck->Stop();
        StopPlayback();
    }
}

// Deletion happens in the answer to the question, not in this call. The button is disabled while
// the question is open, and enabled again on any answer but "YES" or when the storage reports
// failure.
void CustomWordDetailsScreen::OnDelete()
{
    const QString state = StateName();
    if ((state != IDLE && state != PLAYING) || m_bLeaving)
        return;
    // A playback still running stops: the press acts at once.
    StopPlayback();
    ChangeState(IDLE);
    EnableButton(m_delete, false);
    AlertBox* box = AlertBox::ShowCentred(this, AlertBox::YESNO,
                                          QStringLiteral("Delete this word? Note: The sound will also be deleted."));
    box->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this](const CustomEvent& e) {
        if (e.m_customMessage != QLatin1String("YES")) {
            EnableButton(m_delete, true);
            return;
        }
        // Keeps the back button from acting while the storage call runs, since OnBackButton
        // refuses to leave in this state.
        ChangeState(DELETING);
        StopPlayback();
        if (m_container->Storage().DeleteWord(m_wordPkInQuestionsTable)) {
            Leave();
            return;
        }
        ChangeState(IDLE);
        EnableButton(m_delete, true);
        AlertBox::ShowCentred(this, AlertBox::OK, DELETE_FAILED_MESSAGE);
    });
}

void CustomWordDetailsScreen::OnReplaceSound()
{
    const QString state = StateName();
    if (m_mode != MODE_VIEW || (state != IDLE && state != PLAYING) || m_bLeaving)
        return;
    StopPlayback();
    ChangeState(IDLE);
    SetMode(MODE_EDIT);
    // SetMode leaves view mode in place when no microphone is available, and then the typed
    // spelling and the layout stay as they are.
    if (m_mode == MODE_EDIT) {
        // The new take is for the word as stored; a spelling typed but not
        // saved goes back.
        m_wordField->SetText(m_storedWord);
        UpdateLayout();
    }
}

void CustomWordDetailsScreen::OnHelp()
{
    auto* help = new HelpDialog;
    help->Init(this, HELP_TEXT);
    m_ui.dialogs->ShowCentred(help);
}

// Ends whatever could still call back into the screen: timer, ticker, playback, a running save,
// the microphone and its own dialogs. A save that is still running is cancelled, not waited for.
void CustomWordDetailsScreen::CleanUp()
{
    m_micCheck->Stop();
    m_ticker->Stop();
    StopPlayback();
    if (m_saveJob && m_saveJob->IsRunning())
        m_saveJob->Cancel();
    ReleaseMicrophone();
    DialogBox::DismissOwnedBy(this);
}

// Freezes the screen without taking it down. With the ticker stopped the state machine no longer
// advances, and the microphone is only disconnected, so it keeps running until ReleaseMicrophone.
void CustomWordDetailsScreen::HoldStill()
{
    m_ticker->Stop();
    m_micCheck->Stop();
    if (m_mic)
        disconnect(m_mic, nullptr, this, nullptr);
}

void CustomWordDetailsScreen::StyleWordField()
{
    // Add mode types a new word; view mode may correct the spelling.
    const bool editable = m_mode == MODE_ADD || m_mode == MODE_VIEW;
    m_wordField->SetReadOnly(!editable);
    m_wordField->SetBorder(true);
    m_wordField->SetBorderColor(editable ? 0x66CC33 : 0xAAAAAA);
    m_wordField->SetBackgroundColor(editable ? 0xEEEEEE : 0xCCCCCC);
}

// Places everything from the layout size and the mode, so it has to run again when either changes.
// The panel is created last in Init, and its absence means there is nothing to place yet.
void CustomWordDetailsScreen::UpdateLayout()
{
    if (!m_panel)
        return;
    const QSizeF size = m_ui.layout->size();
    const qreal W = size.width(), H = size.height();
    const qreal s = W / 320.0;
    m_panel->PlaceAtBottom();
    const qreal P = m_panel->DisplayedHeight();
    // The status band holds the steps at a readable size on a 320 px wide screen too.
    const qreal b1 = 0.16 * H, b2 = 0.18 * H, b4 = 0.13 * H, b5 = 0.28 * H;
    // The waveform band takes what the others and the panel leave. With H = 480 and a panel of 40
    // it is 480 - 360 - 40 = 80, so the bands start at 0, 76.8, 163.2, 243.2 and 305.6, and the
    // last one ends at 440, where the panel begins.
    const qreal b3 = H - (0.16 + 0.18 + 0.13 + 0.28) * H - P;
    const qreal t1 = 0, t2 = b1, t3 = t2 + b2, t4 = t3 + b3, t5 = t4 + b4;
    const qreal stepX = 0.10 * W, mainL = 0.15 * W, mainW = 0.70 * W, sideX = 0.90 * W;
    const bool recorder = m_mode != MODE_VIEW;

    if (m_bkg) {
        const QRectF art = m_bkg->ContentRect();
        // Width and height are stretched separately to cover the screen. The offset cancels the
        // art's own origin: art 160 wide starting at -10 on a 320 wide screen gets scale 2 and x =
        // 20, which puts its left edge at 0.
        m_bkg->SetScaleXY(W / art.width(), H / art.height());
        m_bkg->setPos(-art.left() * m_bkg->GetScaleX(), -art.top() * m_bkg->GetScaleY());
    }
    m_bands->Clear();
    const QColor light(0xFF, 0xFF, 0xFF);
    m_bands->FillRect(QRectF(0, t1, W, b1), QColor(0x4A, 0x85, 0xFF), 0.85);
    m_bands->FillRect(QRectF(0, t2, W, b2), light, 0.35);
    m_bands->FillRect(QRectF(0, t3, W, b3), QColor(0x85, 0xB3, 0xE0), 0.35);
    m_bands->FillRect(QRectF(0, t4, W, b4), light, 0.35);
    m_bands->FillRect(QRectF(0.03 * W, t5 + 0.01 * H, 0.94 * W, b5 - 0.02 * H), light, 0.85, 0.03 * W);

    const qreal bandTops[] = {t1, t2, t3, t4};
    const qreal bandHeights[] = {b1, b2, b3, b4};
    // The badges count the steps the instructions name: add mode's four
    // start at the word, edit mode's three at recording (the word is there).
    const int firstBand = m_mode == MODE_EDIT ? 1 : 0;
    for (int i = 0; i < m_steps.size(); ++i) {
        // In edit mode badge 0 goes to band 1 and reads "1", and badge 3 would land on band 4,
        // which has no step, so it is hidden. In add mode the badges take bands 0 to 3.
        const int band = firstBand + i;
        const bool shown = recorder && band < 4;
        m_steps[i]->setVisible(shown);
        if (!shown)
            continue;
        if (TextNode* text = m_steps[i]->TextField(QStringLiteral("m_text")))
            text->SetText(QString::number(i + 1));
        m_steps[i]->SetScale(qMin(s, 0.07 * H / 30));
        m_steps[i]->setPos(stepX, bandTops[band] + bandHeights[band] / 2);
    }

    // Band 1: the word.
    StyleWordField();
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.bold = true;
    format.color = 0x555555;
    format.align = TextFormat::Align::Center;
    const qreal fieldW = 0.95 * mainW, fieldH = 0.45 * b1;
    format.size = fieldH * 0.6;
    m_wordField->SetTextFormat(format);
    m_wordField->SetFieldSize(fieldW, fieldH);
    m_wordField->setPos(mainL + (mainW - fieldW) / 2, t1 + (b1 - fieldH) / 2);
    m_hideKeyboard->SetScale(qMin(s, 0.09 * W / 44 * 1.1));
    m_hideKeyboard->setPos(sideX, t1 + b1 / 2);
    m_hideKeyboard->SetMinimumTouchSize(Layout::FINGER_PX * W / 320);

    // Band 2: Start, the sign and Stop; Replace Sound in view mode.
    const qreal buttonW = 0.42 * mainW;
    // The smaller ratio wins, so the buttons fit both ways. On a 320 by 480 screen the width
    // allows 94.08 / 100 = 0.94 and the height 43.2 / 48 = 0.9, so both buttons use 0.9.
    const qreal startScale = qMin(buttonW / 100, 0.5 * b2 / 48);
    m_start->SetScale(startScale);
    m_stop->SetScale(startScale);
    m_start->setPos(mainL + buttonW / 2, t2 + 0.64 * b2);
    m_stop->setPos(mainL + mainW - buttonW / 2, t2 + 0.64 * b2);
    if (m_sign) {
        m_sign->SetScale(qMin(s, 0.2 * b2 / 28));
        m_sign->setPos(mainL + mainW / 2, t2 + 0.24 * b2);
    }
    m_gauge->SetScale(qMin(0.085 * W / 20, 0.8 * b2 / 66));
    m_gauge->setPos(sideX, t2 + b2 / 2 + 0.8 * b2 / 2);
    const qreal twoLineScale = qMin(s * 1.1, 0.7 * b2 / 56);
    m_replace->SetScale(twoLineScale);
    m_replace->setPos(mainL + mainW / 2, t2 + b2 / 2);
    for (Node* n : std::initializer_list<Node*>{m_start, m_stop, m_gauge})
        n->setVisible(recorder);
    if (m_sign)
        m_sign->setVisible(recorder);
    m_replace->setVisible(!recorder);

    // Band 3: the waveform and Play.
    const int waveW = int(0.8 * mainW), waveH = int(0.8 * b3);
    m_waveform->Init(waveW, waveH, WAVE_BACKGROUND, WAVE_TRACK);
    m_waveform->setPos(mainL + (mainW - waveW) / 2 + 0.1 * mainW * 0.5, t3 + (b3 - waveH) / 2);
    // The waveform has just been set up anew for its size, so its sound is given to it again. A
    // take comes first; the stored sound is drawn only in view mode.
    if (!m_take->IsEmpty())
        m_waveform->DisplaySound(m_take->Samples());
    else if (!recorder && m_existingSound && m_existingSound->IsReady())
        ShowStoredWaveform();
    m_play->SetScale(qMin(s, 0.6 * b3 / 48));
    m_play->setPos(sideX, t3 + b3 / 2);
    m_play->SetMinimumTouchSize(Layout::FINGER_PX * W / 320);

    // Band 4: Save, or Delete in view mode.
    const qreal oneLineScale = qMin(s, 0.75 * b4 / 48);
    m_save->SetScale(oneLineScale);
    m_save->setPos(mainL + mainW / 2, t4 + b4 / 2);
    m_delete->setVisible(!recorder);
    if (!recorder) {
        // Delete and Save (of a corrected spelling) side by side, kept apart.
        const qreal pairScale = qMin(oneLineScale, 0.46 * mainW / 120);
        m_save->SetScale(pairScale);
        m_delete->SetScale(pairScale);
        m_delete->setPos(mainL + 0.25 * mainW, t4 + b4 / 2);
        m_save->setPos(mainL + 0.75 * mainW, t4 + b4 / 2);
    }
    UpdateSaveButton();

    // Band 5: the status.
    TextFormat statusFormat;
    statusFormat.font = QStringLiteral("Quicksand");
    statusFormat.size = 0.13 * (b5 - 0.03 * H);
    statusFormat.color = 0x2B3A67;
    statusFormat.align = TextFormat::Align::Left;
    m_status->SetDefaultTextFormat(statusFormat);
    m_status->SetTextFormat(statusFormat);
    m_status->SetFieldSize(0.9 * W, b5 - 0.03 * H);
    m_status->setPos(0.05 * W, t5 + 0.015 * H);
    // The upper limit is at least the readable size, so the range given to the fitting is never
    // reversed, even on a very low screen where the band alone would suggest smaller text.
    FitStatusSize(std::max(int(statusFormat.size), int(std::ceil(Layout::READABLE_TEXT_PX * W / 320))));
}

QString CustomWordDetailsScreen::Instructions() const
{
    return m_mode == MODE_ADD ? ADD_INSTRUCTIONS : m_mode == MODE_VIEW ? VIEW_INSTRUCTIONS : EDIT_INSTRUCTIONS;
}

void CustomWordDetailsScreen::FitStatusSize(int maximum)
{
    // One size for every status line of this mode, at which its instructions
    // (their closing note included) fit the band on a narrow screen too; the
    // other lines ("recording...", the saving progress) are shorter.
    const QString shown = m_status->GetText();
    m_status->SetText(Instructions());
    // Never below what a parent reads with ease on a 320 px wide screen.
    const int readable = int(std::ceil(Layout::READABLE_TEXT_PX * (m_ui.layout ? m_ui.layout->size().width() : 320) / 320));
    TextFieldUtils::ShrinkToFit(m_status, maximum, readable);
    // The instructions were put in just for measuring, so the line that was on show, such as a
    // progress message, goes back.
    m_status->SetText(shown);
}

// Null until Init has created the panel, as with DoneButton, so callers have to allow for that.
ArtButton* CustomWordDetailsScreen::EscapeButton() const { return m_panel ? m_panel->BackControl() : nullptr; }
