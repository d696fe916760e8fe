/*
 * Resolves sound ids to clips and starts them on channels made as child objects. A request by id
 * passes the sound switch, a table lookup and a clip fetch that is cached in the record, then
 * reaches a channel and is noted in a bounded history. The plain loop is shared through a user
 * count, so each start needs its own StopLoopingClip. Awake must make the channels before
 * ApplySwitches can mute them; the switches are read again when data loads or settings change.
 */
#include "game/Managers/SoundManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/Characters/EnemyManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

// The first match wins when ids repeat. The pointer refers into the vector, so it must not be kept
// across a change to the table.
template <class Record>
Record* FindById(std::vector<Record>& table, const std::string& id) {
    auto it = std::find_if(table.begin(), table.end(), [&](const Record& r) { return r.id == id; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

void SoundManager::Awake() {
    Listen(*this, Events::DataLoaded, &SoundManager::CheckSoundSettings);
    Listen(*this, Events::SettingsChanged, &SoundManager::CheckSoundSettings);
    Listen(*this, Events::WaveStart, &SoundManager::OnWaveStart);
    Listen(*this, Events::GameOver, &SoundManager::OnGameOver);
    Listen(*this, Events::WaveEnd, &SoundManager::OnWaveEnd);
    // When this returns false no channels are made here, which is why later code tests each
    // channel reference before using it.
    if (!SetupSingleton(this, Instance, false)) return;
    soundSource = &MakeChannel("SoundSource");
    loopingSource = &MakeChannel("LoopingSource");
    loopingSource2 = &MakeChannel("LoopingSource2");
    musicSource = &MakeChannel("MusicSource");
    mainDesertSource = &MakeChannel("MainDesertSource");
    desertStormSource = &MakeChannel("DesertStormSource");
    if (ClipLibrary* clips = Library()) clips->Preload();
    // The switches hold from the first frame: after a restart "Data.Loaded" comes
    // only a moment later, and a muted player must not hear the ambience start.
    ApplySwitches();
}

void SoundManager::Start() {
    StartRoutine(StartAmbience());
}

AudioChannel& SoundManager::MakeChannel(const char* name) {
    return GetWorld().CreateObject(name, &GetGameObject()).AddComponent<AudioChannel>();
}

ClipLibrary* SoundManager::Library() const {
    auto* service = GetWorld().GetService<AudioService>();
    return service ? &service->Clips() : nullptr;
}

// False means go ahead: the caller's next ClipOf fetches the clip at once. A record that already
// holds its clip never waits.
bool SoundManager::IsPending(const Sound& sound) const {
    auto* service = GetWorld().GetService<AudioService>();
    if (!service || sound.clip) return false;
    // Nobody hears the recording backend, and a headless run's books must repeat run
    // after run whatever the preload's pace: its clips are made on the spot. A window
    // without a sound device waits like one with a device: its frames are timed in
    // real time anyway, and the tunes made on the spot held up the town's first frame.
    if (dynamic_cast<const NullAudio*>(&service->Backend())) {
        const Platform* platform = Platform::Find(GetWorld());
        if (!platform || platform->Settings().headless) return false;
    }
    return service->Clips().IsPending(sound.clipId.empty() ? sound.id : sound.clipId);
}

// The clip is cached in the record, so the library is asked only until it delivers; after a null
// result the next call asks again. The returned reference points into the record.
const AudioClipPtr& SoundManager::ClipOf(Sound& sound) {
    if (!sound.clip)
        if (ClipLibrary* clips = Library())
            sound.clip = clips->Get(sound.clipId.empty() ? sound.id : sound.clipId);
    return sound.clip;
}

const std::vector<AudioClipPtr>& SoundManager::ClipsOf(Sounds& group) {
    if (group.clips.empty())
        if (ClipLibrary* clips = Library())
            group.clips = clips->Variants(group.clipId.empty() ? group.id : group.clipId);
    return group.clips;
}

bool SoundManager::IsKnownOrLog(const std::string& id, bool found) {
    // The insert runs only for missing ids and reports true only the first time, which limits the
    // warning to one per id.
    if (!found && _unknownIds.insert(id).second)
        Log::Warning("Sound", "no sound \"{}\" in the tables; it stays silent", id);
    return found;
}

void SoundManager::Record(const AudioChannel* channel, const std::string& id,
                          const AudioClipPtr& clip) {
    if (!channel || !clip) return;
    _recent.push_back({channel->GetGameObject().Name(), id, clip->Name(), Time::FrameCount()});
    if (_recent.size() > kRecentSounds) _recent.pop_front();
}

void SoundManager::OneShot(const std::string& id, const AudioClipPtr& clip, float volume) {
    AudioChannel* channel = soundSource.Get();
    if (!channel || !clip) return;
    channel->PlayOneShot(clip, volume);
    Record(channel, id, clip);
}

void SoundManager::PlaySoundClip(const std::string& id, bool looping, float loopingTransition) {
    if (!_soundOn) return;
    Sound* sound = FindById(sounds, id);
    if (!IsKnownOrLog(id, sound != nullptr)) return;
    const AudioClipPtr& clip = ClipOf(*sound);
    if (!clip) return;  // the library has logged why
    // The negated comparison below sends zero, negative and NaN transitions to the plain loop.
    if (!looping) {
        OneShot(id, clip, sound->volume);
    } else if (!(loopingTransition > 0.0f)) {
        PlayLoopingClip(clip, sound->volume);
    } else {
        StopCrossFade();
        _loopUsers = 1;
        // The coroutine works on its own copy of the record, so the clip must be resolved before
        // this call; ClipOf above did that.
        _crossFade = StartRoutine(CrossFadeLoop(*sound, loopingTransition));
    }
}

// With sound off the method returns early and the group's turn does not advance.
void SoundManager::PlayRoundRobinClip(const std::string& id, float volume) {
    if (!_soundOn) return;
    Sounds* group = FindById(soundsRoundRobin, id);
    if (!IsKnownOrLog(id, group != nullptr)) return;
    const std::vector<AudioClipPtr>& clips = ClipsOf(*group);
    const int count = static_cast<int>(clips.size());
    const int at = group->index;
    if (at >= 0 && at < count && clips[at])
        OneShot(id, clips[at], volume > -1.0f ? volume : group->volume);
    // Three clips give the indices 0, 1, 2, 0. An index outside the list plays nothing and returns
    // to 0, and an empty group stays at 0.
    group->index = at + 1 >= count || at < 0 ? 0 : at + 1;
}

// Does not test _soundOn: with sound off the clip still starts, on the muted channel, and enters
// the history.
void SoundManager::PlayOneClip(const AudioClipPtr& clip, float volume) {
    if (clip) OneShot(clip->Name(), clip, volume);
}

void SoundManager::PlayLoopingClip(const AudioClipPtr& clip, float volume) {
    AudioChannel* channel = loopingSource.Get();
    if (!channel || !clip) return;
    // Several builders share the one build loop: a second user must neither restart
    // it nor, when the first is done, lose it (StopLoopingClip counts them).
    if (!_crossFade.IsRunning() && channel->Clip() == clip && channel->IsPlaying()) {
        ++_loopUsers;
        return;
    }
    StopCrossFade();
    // An interrupted cross-fade can leave the second channel sounding, so it is silenced before
    // the first one takes the new loop.
    if (AudioChannel* other = loopingSource2.Get()) other->Stop();
    channel->SetLoop(true);
    channel->SetClip(clip);
    channel->SetVolume(volume);
    channel->Play();
    _loopUsers = 1;
    Record(channel, clip->Name(), clip);
}

void SoundManager::StopLoopingClip() {
    // With two users the first call only lowers the count to 1 and the loop plays on; the second
    // call gets past this check and stops both channels.
    if (_loopUsers > 1) {
        --_loopUsers;
        return;
    }
    _loopUsers = 0;
    StopCrossFade();
    for (AudioChannel* channel : {loopingSource.Get(), loopingSource2.Get()}) {
        if (!channel) continue;
        channel->Stop();
        channel->SetClip(nullptr);
    }
}

// The bounds are exclusive: 4 zombies allow 1 groan, 5 allow 2, 8 allow 3, 14 allow 4 and 27 allow
// 6.
int SoundManager::GroanLimit(int alive) {
    if (alive > 26) return 6;
    if (alive > 13) return 4;
    if (alive > 7) return 3;
    if (alive > 4) return 2;
    return alive > 0 ? 1 : 0;
}

int SoundManager::PlayingGroans() {
    // Real time: a groan lasts its seconds whatever the battle speed.
    const double now = Time::RealtimeSinceStartup();
    // Expired starts are dropped before counting. A groan begun at 10.0 stops counting at 15.0;
    // the small tolerance keeps floating-point rounding from holding it a frame longer.
    std::erase_if(_groanStarts, [now](double t) { return now - t >= kGroanSeconds - 1e-6; });
    return static_cast<int>(_groanStarts.size());
}

int SoundManager::AliveZombies() const {
    const EnemyManager* enemies = EnemyManager::Instance.Get();
    return enemies ? enemies->AliveEnemies() : 0;
}

void SoundManager::PlayZombieGroan() {
    // With no zombies alive the limit is 0, so nothing plays. With 5 alive, a third groan is
    // refused until one of the two earlier starts expires.
    if (!_soundOn || PlayingGroans() >= GroanLimit(AliveZombies())) return;
    const std::vector<AudioClipPtr>& clips = ClipsOf(zombieGroan);
    if (clips.empty()) return;
    // The last of several groans is a spare in the same voice, never picked.
    const int count = static_cast<int>(clips.size());
    // A single groan is taken directly, since the range would otherwise be empty; with four, the
    // pick is among indices 0 to 2.
    const AudioClipPtr& clip = clips[count == 1 ? 0 : _voices.Next(0, count - 1)];
    if (!clip) return;
    OneShot(zombieGroan.id, clip, 1.0f);
    _groanStarts.push_back(Time::RealtimeSinceStartup());
}

void SoundManager::ApplySwitches() {
    // Without a save record both flags keep their current values, which start as true.
    if (const SaveData* save = CurrentData::Save()) {
        _soundOn = save->allowSound;
        _musicOn = save->allowMusic;
    }
    if (AudioChannel* music = musicSource.Get()) music->SetMute(!_musicOn);
    for (AudioChannel* channel : {soundSource.Get(), loopingSource.Get(), loopingSource2.Get(),
                                  mainDesertSource.Get(), desertStormSource.Get()})
        if (channel) channel->SetMute(!_soundOn);
}

// The order matters: SetGameMusic does nothing while _musicOn is false, so the flag must be
// refreshed first for music to start when it is switched on.
void SoundManager::CheckSoundSettings() {
    ApplySwitches();
    SetGameMusic();
}

void SoundManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["soundOn"] = _soundOn;
    out["musicOn"] = _musicOn;
    out["music"] = CurrentMusic();
    out["loopUsers"] = _loopUsers;
    // This const method does not drop expired starts, so the number is as of the last
    // PlayingGroans call or the groan added after it.
    out["groans"] = _groanStarts.size();
    out["recentSounds"] = _recent.size();
}

}  // namespace dusk::game
