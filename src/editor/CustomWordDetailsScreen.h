#pragma once
#include "editor/CustomWordStorage.h"
#include "editor/EditorServices.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/PlaybackChannel.h"
#include "furniture/PanelOwners.h"
#include "ui/IMobileView.h"
#include "ui/StatesList.h"
#include <QPointer>
#include <QVector>

class ArtClip;
class ByteArraySoundPlayer;
class ControlsPanel;
class EditorScreensContainer;
class FrameTicker;
class IMicrophoneSource;
class ShapeNode;
class SimpleButtonExtended;
class SoundAsset;
class SoundManager;
class Take;
class TakeEncoder;
class TextInput;
class TextNode;
class Timer;
class VolumeGage;
class WaveformDisplay;
class WordSaveJob;

// The word recorder: one word of one custom list. Add mode types and records
// a new word; view mode shows a stored word with its sound, to play, replace
// or delete; edit mode records a new sound for a stored word. The flow runs
// as named states advanced by the per-frame tick; button handlers change the
// state and the next tick carries out the new state's first steps.
class CustomWordDetailsScreen : public IMobileView, public IBackButtonOwner
{
    Q_OBJECT
public:
    static constexpr int MODE_ADD = 0;
    static constexpr int MODE_VIEW = 1;
    static constexpr int MODE_EDIT = 2;
    static constexpr int SAMPLING_RATE = 44100;
    static constexpr int RECORDING_TIME_MAX = 3000;
    static constexpr int MIC_CHECK_FIRST_MS = 2000;
    static constexpr int DELAY_BEFORE_RECORDING_MS = 500;
    static constexpr int DELAY_BEFORE_SAVING_MS = 100;
    static constexpr qreal MIC_GAIN = 0.8;  // 80 on the 0 ... 100 scale

    static const QString ADD_INSTRUCTIONS;
    static const QString VIEW_INSTRUCTIONS;
    static const QString EDIT_INSTRUCTIONS;
    static const QString HELP_TEXT;
    static const QString NO_MICROPHONE_MESSAGE;
    static const QString SAVE_FAILED_MESSAGE;
    static const QString DELETE_FAILED_MESSAGE;
    static const QString RENAME_FAILED_MESSAGE;
    static const QString SOUND_MISSING_MESSAGE;

    explicit CustomWordDetailsScreen(EditorScreensContainer* container, QGraphicsItem* parent = nullptr);
    ~CustomWordDetailsScreen() override;

    void Init(int mode, const QString& word, const QString& topic);
    void ReleaseMicrophone();
    void OnBackButton() override;
    void OnHelp() override;
    void UpdateLayout() override;
    void CleanUp() override;
    // Escape: the panel's Home or Done button.
    ArtButton* EscapeButton() const override;

    // The button handlers.
    void OnStart();
    void OnStop();
    void OnPlay();
    void OnSave();
    void OnDelete();
    void OnReplaceSound();

    // One step of the flow; the per-frame ticker calls it on every frame.
    void OnFrame();
    // Stops the flow where it is (ticker, microphone check, microphone
    // delivery), leaving everything on show unchanged: for still pictures.
    void HoldStill();

    // What the screen holds, for tests and the screenshots.
    int Mode() const { return m_mode; }
    QString StateName() const { return m_state.GetCurrentStateName(); }
    const QString& Topic() const { return m_topic; }
    int WordPk() const { return m_wordPkInQuestionsTable; }
    const QString& ExistingSoundFileName() const { return m_existingSoundFileName; }
    const QString& StoredWord() const { return m_storedWord; }
    bool HoldsMicrophone() const { return m_mic != nullptr; }
    IMicrophoneSource* Microphone() const { return m_mic; }
    bool IsMicWorking() const { return m_bMicWorks; }
    bool IsUnsaved() const { return m_bUnsavedSound; }
    const Take* CurrentTake() const { return m_take; }
    double PlayingDuration() const { return m_playingSoundDuration; }
    QString StatusText() const;
    TextNode* StatusField() const { return m_status; }
    TextInput* WordField() const { return m_wordField; }
    WaveformDisplay* Waveform() const { return m_waveform; }
    VolumeGage* Gauge() const { return m_gauge; }
    ArtClip* RecordingSign() const { return m_sign; }
    SimpleButtonExtended* StartButton() const { return m_start; }
    SimpleButtonExtended* StopButton() const { return m_stop; }
    SimpleButtonExtended* PlayButton() const { return m_play; }
    SimpleButtonExtended* SaveButton() const { return m_save; }
    SimpleButtonExtended* ReplaceButton() const { return m_replace; }
    SimpleButtonExtended* DeleteButton() const { return m_delete; }
    SimpleButtonExtended* HideKeyboardButton() const { return m_hideKeyboard; }
    SimpleButtonExtended* DoneButton() const;
    WordSaveJob* SaveJob() const { return m_saveJob; }
    static bool IsButtonOn(const SimpleButtonExtended* button);

signals:
    // The save ended; `ok` false when it failed (the take stays unsaved).
    void SaveEnded(bool ok);

private:
    void SetMode(int mode);
    void AcquireMicrophone();
    void OnSamples(const QVector<float>& samples);
    void UpdateStateMachine();
    void ChangeState(const QString& name);
    void OnMicrophoneCheck();
    void StartSaving();
    void OnSaveFinished();
    // Save is on whenever there is something to save: a word and an unsaved
    // take (add, edit), or a corrected spelling (view).
    bool CanSave() const;
    void UpdateSaveButton();
    // View mode: the new spelling stored, the recording kept under a new name.
    void Rename(const QString& word);
    void OnPlaybackFinished(PlaybackChannel* channel);
    void StopPlayback();
    bool HasSomethingToPlay() const;
    void ShowStoredWaveform();
    void ShowInstructions();
    void FitStatusSize(int maximum);
    // The instructions of this screen's mode.
    QString Instructions() const;
    void Leave();
    static void EnableButton(SimpleButtonExtended* button, bool enabled);
    void StyleWordField();

    EditorScreensContainer* m_container;
    int m_mode = MODE_ADD;
    QString m_topic;
    int m_wordPkInQuestionsTable = -1;
    QString m_existingSoundFileName;
    QString m_storedWord;  // view and edit modes: the word as stored
    bool m_bStoredSoundFailed = false;
    SoundManager* m_soundManager = nullptr;
    SoundAsset* m_existingSound = nullptr;
    QPointer<IMicrophoneSource> m_mic;
    Take* m_take = nullptr;
    TakeEncoder* m_takeEncoder = nullptr; // encodes the take as it is recorded
    bool m_bTakeMade = false;  // a take was started in this visit
    bool m_bMicWorks = false;
    bool m_bUnsavedSound = false;
    bool m_bStartArmed = true;
    bool m_bLeaving = false;
    ByteArraySoundPlayer* m_player = nullptr;
    PlaybackChannelPtr m_playerSoundChannel;
    double m_playingSoundDuration = 0;
    StatesList m_state;
    int m_nUpdatesViewSameState = 0;
    int m_gageUpdateCounter = 0;
    FrameTicker* m_ticker = nullptr;
    Timer* m_micCheck = nullptr;
    QPointer<WordSaveJob> m_saveJob;

    ArtClip* m_bkg = nullptr;
    ShapeNode* m_bands = nullptr;
    QList<ArtClip*> m_steps;
    TextInput* m_wordField = nullptr;
    SimpleButtonExtended* m_hideKeyboard = nullptr;
    SimpleButtonExtended* m_start = nullptr;
    SimpleButtonExtended* m_stop = nullptr;
    VolumeGage* m_gauge = nullptr;
    ArtClip* m_sign = nullptr;
    WaveformDisplay* m_waveform = nullptr;
    SimpleButtonExtended* m_play = nullptr;
    SimpleButtonExtended* m_save = nullptr;
    SimpleButtonExtended* m_replace = nullptr;
    SimpleButtonExtended* m_delete = nullptr;
    TextNode* m_status = nullptr;
    ControlsPanel* m_panel = nullptr;
};
