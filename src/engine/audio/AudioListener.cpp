/*
 * Forwards the static volume and pause controls to the one AudioSystem, so they act on all sources
 * and need no listener instance in the scene.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(engine::AudioListener)

namespace engine {

void AudioListener::SetVolume(float volume) { AudioSystem::I().SetMasterVolume(volume); }
float AudioListener::Volume() { return AudioSystem::I().MasterVolume(); }
void AudioListener::SetPause(bool paused) { AudioSystem::I().SetPaused(paused); }
bool AudioListener::IsPaused() { return AudioSystem::I().IsPaused(); }

} // namespace engine
