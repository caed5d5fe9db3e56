#pragma once

// Fills sound output buffers; the program opens no sound stream, so these are never called.
class ofBaseSoundOutput {
public:
	virtual ~ofBaseSoundOutput() noexcept(false) {}

	virtual void audioOut(float* output, int bufferSize, int nChannels, int /*deviceID*/,
	                      unsigned long long /*tickCount*/) {
		audioOut(output, bufferSize, nChannels);
	}
	virtual void audioOut(float* output, int bufferSize, int nChannels) {
		audioRequested(output, bufferSize, nChannels);
	}
	virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*nChannels*/) {}
};
