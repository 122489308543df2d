// Where each binding file's entries stand in the module's method table: files
// are assembled in ascending rank, a subsystem's files at a hundred times its
// number. The free functions keep the order in which
// users find them documented: Demangle and the link converters, the interface
// type converters, the time unit converters, then FM.
#pragma once

namespace PythonBinding::TableOrder {

inline constexpr int ModuleFrame = 0;
inline constexpr int ValueTypes = 100;
inline constexpr int Exceptions = 108;
inline constexpr int ObjectBase = 109;
inline constexpr int Containers = 120;
inline constexpr int Servers = 500;
inline constexpr int TimeUnits = 550;
inline constexpr int Root = 560;
inline constexpr int Ports = 600;
inline constexpr int PortResults = 610;
inline constexpr int Layers = 700;
inline constexpr int PPP = 710;
inline constexpr int PPPProtocols = 711;
inline constexpr int Streams = 900;
inline constexpr int StreamResults = 910;
inline constexpr int FrameResults = 920;
inline constexpr int Schedules = 930;
// After the streams: they add entries to Frame and Stream.
inline constexpr int FrameTags = 940;
inline constexpr int Modifiers = 950;
inline constexpr int Receivers = 1000;
inline constexpr int ReceiverResults = 1010;
inline constexpr int Latency = 1100;
inline constexpr int HTTPClients = 1200;
inline constexpr int HTTPServers = 1210;
inline constexpr int HTTPResultHistories = 1215;
inline constexpr int TCP = 1300;
inline constexpr int HTTPMulti = 1400;
inline constexpr int Dhcp = 1500;
inline constexpr int PingMulticast = 1600;
inline constexpr int Rallyhub = 1800;
inline constexpr int DeviceInfo = 1900;
inline constexpr int EndpointTraffic = 1910;
// Test-only modules put their own entries after every real one.
inline constexpr int TestOnly = 100000;

}  // namespace PythonBinding::TableOrder
