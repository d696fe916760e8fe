// The sound manager's music, ambience and cross-fade loop.
#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "game/Characters/WaveManager.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

bool SoundManager::IsWaveRunning() const {
    const WaveManager* waves = WaveManager::Instance.Get();
    // A lost run stays active until the reward menu is left; its battle is over.
    return waves && waves->IsWaveActive() && !waves->IsGameOver();
}

void SoundManager::SetGameMusic() {
    SetMusicFor(IsWaveRunning());
}

bool SoundManager::IsPlaying(const Sound& tune) const {
    const AudioChannel* music = musicSource.Get();
    return music && tune.clip && music->Clip() == tune.clip && music->IsPlaying();
}

bool SoundManager::IsTune(const Sound& tune) const {
    return _tune == &tune && (_tuneStart.IsRunning() || IsPlaying(tune));
}

void SoundManager::SetMusicFor(bool waveRunning) {
    if (!_musicOn || !musicSource) return;
    if (waveRunning) {
        if (!IsTune(musicWave)) PlayTune(musicWave);
        return;
    }
    if (_start) {
        _start = false;
        PlayTune(musicIntro);
        return;
    }
    // "Data.Loaded" comes twice at start: the intro running is the planning music.
    if (IsTune(musicIntro) || IsTune(musicPlan)) return;
    PlayTune(musicPlan);
}

void SoundManager::PlayTune(Sound& tune) {
    // Any change of tune cancels the planning tune still waiting for the intro's end.
    for (RoutineHandle* routine : {&_planAfterIntro, &_tuneStart}) {
        if (*routine) StopRoutine(*routine);
        *routine = {};
    }
    _tune = &tune;
    // A tune the preload has not reached yet starts once it is made: making it here
    // would hold up the game thread for tens of milliseconds.
    if (IsPending(tune))
        _tuneStart = StartRoutine(StartTuneWhenMade());
    else
        StartTune();
}

Routine SoundManager::StartTuneWhenMade() {
    co_await WaitWhile{[this] { return _tune && IsPending(*_tune); }};
    _tuneStart = {};
    StartTune();
}

void SoundManager::StartTune() {
    AudioChannel* music = musicSource.Get();
    if (!music || !_tune) return;
    const AudioClipPtr& clip = ClipOf(*_tune);
    if (!clip) {
        if (_tune == &musicIntro) PlayTune(musicPlan);  // no intro: the planning tune at once
        return;
    }
    const bool intro = _tune == &musicIntro;
    music->SetLoop(!intro);
    music->SetClip(clip);
    music->Play();
    Record(music, _tune->id, clip);
    if (intro) _planAfterIntro = StartRoutine(PlanAfterIntro(clip->Length()));
}

Routine SoundManager::PlanAfterIntro(float seconds) {
    // Real time: the intro plays at its own pace whatever the battle speed.
    co_await WaitForSecondsRealtime{seconds};
    _planAfterIntro = {};
    if (IsWaveRunning() || IsTune(musicPlan)) co_return;
    PlayTune(musicPlan);
}

std::string SoundManager::CurrentMusic() const {
    for (const Sound* tune : {&musicIntro, &musicPlan, &musicWave})
        if (IsPlaying(*tune)) return tune->id;
    const AudioChannel* music = musicSource.Get();
    return music && music->IsPlaying() && music->Clip() ? music->Clip()->Name() : std::string();
}

Routine SoundManager::StartAmbience() {
    co_await WaitWhile{[this] { return IsPending(mainDesert) || IsPending(desertStorm); }};
    for (auto [channel, sound] : {std::pair{mainDesertSource.Get(), &mainDesert},
                                  {desertStormSource.Get(), &desertStorm}}) {
        const AudioClipPtr& clip = ClipOf(*sound);
        if (!channel || !clip) continue;
        channel->SetLoop(true);
        channel->SetClip(clip);
        channel->Play();
        Record(channel, sound->id, clip);
    }
    UpdateAmbience(IsWaveRunning());
}

void SoundManager::UpdateAmbience(bool waveRunning) {
    if (AudioChannel* storm = desertStormSource.Get())
        storm->SetVolume(waveRunning ? desertStorm.volume : 0.0f);
    if (AudioChannel* wind = mainDesertSource.Get()) wind->SetVolume(mainDesert.volume);
}

void SoundManager::OnWaveStart() {
    SetGameMusic();
    UpdateAmbience(IsWaveRunning());
}

void SoundManager::OnWaveEnd() {
    UpdateAmbience(false);
}

void SoundManager::OnGameOver() {
    SetMusicFor(false);
    UpdateAmbience(false);
}

void SoundManager::StopCrossFade() {
    if (_crossFade) StopRoutine(_crossFade);
    _crossFade = {};
}

Routine SoundManager::CrossFadeLoop(Sound sound, float transition) {
    AudioChannel* current = loopingSource.Get();
    AudioChannel* next = loopingSource2.Get();
    if (!current || !next || !sound.clip || !(sound.clip->Length() > 0.0f)) co_return;
    const float volume = sound.volume;
    const float length = sound.clip->Length();
    // Two fades must not overlap: a fade takes at most half the clip.
    const float fade = std::min(transition, length / 2.0f);
    next->Stop();
    current->SetLoop(true);
    current->SetClip(sound.clip);
    current->SetVolume(volume);
    current->Play();
    Record(current, sound.id, sound.clip);
    float wait = length - fade;
    for (;;) {
        co_await WaitForSecondsRealtime{wait};
        current = loopingSource.Get();
        next = loopingSource2.Get();
        if (!current || !next) co_return;
        next->SetLoop(true);
        next->SetClip(sound.clip);
        next->SetVolume(0.0f);
        next->Play();
        Record(next, sound.id, sound.clip);
        for (float elapsed = 0.0f; elapsed < fade; elapsed += Time::UnscaledDeltaTime()) {
            const float p = std::clamp(elapsed / fade, 0.0f, 1.0f);
            current->SetVolume(volume * (1.0f - p));
            next->SetVolume(volume * p);
            co_await NextFrame{};
            if (!loopingSource || !loopingSource2) co_return;
        }
        next->SetVolume(volume);
        current->Stop();
        std::swap(loopingSource, loopingSource2);
        // The copy that took over started one fade ago.
        wait = length - 2.0f * fade;
    }
}

}  // namespace dusk::game
