/*
 * Probes whether a host listens on a port by opening and closing one TCP connection, with fixed
 * ports for the two server generations.
 */
#include "flumen/api/CommunicationCompatibility.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/system_error.hpp>

namespace API::CommunicationCompatibility {

bool CheckServer(const std::string& host, std::int32_t port) {
    namespace ip = boost::asio::ip;
    try {
        boost::asio::io_context context;
        ip::tcp::resolver resolver(context);
        // address_configured drops IPv4 or IPv6 results when the local host has no address of that
        // family; only the first remaining result is tried.
        const auto endpoints = resolver.resolve(host, std::to_string(port), ip::resolver_base::address_configured);
        if (endpoints.empty()) return false;
        const ip::tcp::endpoint endpoint = *endpoints.begin();
        ip::tcp::socket socket(context, endpoint.protocol());
        socket.connect(endpoint);
        socket.close();
        return true;
    } catch (const boost::system::system_error&) {
        return false;
    }
}

bool CheckServer1x(const std::string& host) { return CheckServer(host, 9001); }

bool CheckServer2x(const std::string& host) { return CheckServer(host, 9002); }

}  // namespace API::CommunicationCompatibility
