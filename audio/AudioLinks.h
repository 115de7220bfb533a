#pragma once
// Hands the stage core what the audio and feedback folder owns: the camera shakers of a scene, and
// the sound effects and music it asks for.
void LinkAudio();
