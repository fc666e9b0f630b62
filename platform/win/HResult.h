/*
 * Defines the result codes and the two sign tests that sort them.
 */
#pragma once
// Result codes of the media layer's interfaces: negative means failure.
#include "platform/win/WinTypes.h"

constexpr HRESULT S_OK = 0;
// Being positive, this passes SUCCEEDED; code that must tell it from S_OK has to compare the value
// itself.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
