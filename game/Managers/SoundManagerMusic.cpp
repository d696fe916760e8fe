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

void SoundManager::SetMusicFor(bool waveRunning) {
    AudioChannel* music = musicSource.Get();
    if (!_musicOn || !music) return;
    if (waveRunning) {
        if (!IsPlaying(musicWave)) PlayTune(musicWave);
        return;
    }
    if (_start) {
        _start = false;
        if (const AudioClipPtr& intro = ClipOf(musicIntro)) {
            PlayTune(musicIntro);
            _planAfterIntro = StartRoutine(PlanAfterIntro(intro->Length()));
            return;
        }
    }
    // "Data.Loaded" comes twice at start: the intro running is the planning music.
    if (IsPlaying(musicIntro) || IsPlaying(musicPlan)) return;
    PlayTune(musicPlan);
}

void SoundManager::PlayTune(Sound& tune) {
    // Any change of tune cancels the planning tune still waiting for the intro's end.
    if (_planAfterIntro) StopRoutine(_planAfterIntro);
    _planAfterIntro = {};
    AudioChannel* music = musicSource.Get();
    const AudioClipPtr& clip = ClipOf(tune);
    if (!music || !clip) return;
    music->SetLoop(&tune != &musicIntro);
    music->SetClip(clip);
    music->Play();
    Record(music, tune.id, clip);
}

Routine SoundManager::PlanAfterIntro(float seconds) {
    // Real time: the intro plays at its own pace whatever the battle speed.
    co_await WaitForSecondsRealtime{seconds};
    _planAfterIntro = {};
    if (IsWaveRunning() || IsPlaying(musicPlan)) co_return;
    PlayTune(musicPlan);
}

std::string SoundManager::CurrentMusic() const {
    for (const Sound* tune : {&musicIntro, &musicPlan, &musicWave})
        if (IsPlaying(*tune)) return tune->id;
    const AudioChannel* music = musicSource.Get();
    return music && music->IsPlaying() && music->Clip() ? music->Clip()->Name() : std::string();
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
