#pragma once

// Receives sound input buffers; the program opens no sound stream, so these are never called.
class ofBaseSoundInput {
public:
	virtual ~ofBaseSoundInput() noexcept(false) {}

	virtual void audioIn(float* input, int bufferSize, int nChannels, int /*deviceID*/,
	                     unsigned long long /*tickCount*/) {
		audioIn(input, bufferSize, nChannels);
	}
	virtual void audioIn(float* input, int bufferSize, int nChannels) { audioReceived(input, bufferSize, nChannels); }
	virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*nChannels*/) {}
};
