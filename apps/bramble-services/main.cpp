// bramble-services: the account service the game talks to. See the README's "Running the
// account service" for the options.
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "service/account_service.h"
#include "service/service_config.h"
#include "service/service_server.h"

namespace {

// Starts the account service from the command line and runs it until SIGINT or SIGTERM. Settings
// build up in layers: built-in values, then the config file, then options, then ResolveDefaults.
// The keys are loaded next, and the database, store, outbox, accounts and server are built on one
// another. The main thread serves inside Run while a second thread waits for the signal that ends
// it. Bad usage exits with 2, a failed start with 1.
void Usage() {
  std::cout << "usage: bramble-services [--config FILE] [--host HOST] [--port N] [--data-dir DIR]\n"
               "                        [--keys FILE] [--postgres CONNINFO] [--outbox DIR]\n"
               "                        [--cert FILE --cert-key FILE] [--pages DIR] [--public-base URL]\n"
               "       bramble-services --keygen DIR\n"
               "Serves the account calls; stores in SQLite under the data directory unless --postgres\n"
               "is given; writes mail into the outbox folder. --port 0 takes a free port. --keygen\n"
               "writes a fresh key set (net_keys.json for the game, service_keys.json for the service).\n";
}

}  // namespace

int main(int argc, char** argv) {
  service::ServiceConfig config;
  std::string configFile;
  // This first pass handles only what must come before the other options: the config file has to
  // be loaded before they can override it, and help and key making exit without needing a config
  // or keys. With --config given twice, the last one wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) configFile = argv[++i];
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage();
      return 0;
    }
    if (std::strcmp(argv[i], "--keygen") == 0) {
      if (i + 1 >= argc) {
        Usage();
        return 2;
      }
      std::string error;
      if (!service::WriteNewKeySet(argv[i + 1], &error)) {
        std::cerr << "bramble-services: " << error << '\n';
        return 1;
      }
      std::cout << "wrote " << argv[i + 1] << "/net_keys.json and service_keys.json\n";
      return 0;
    }
  }
  if (!configFile.empty()) {
    std::string error;
    auto loaded = service::ServiceConfig::Load(configFile, &error);
    if (!loaded) {
      std::cerr << "bramble-services: " << error << '\n';
      return 1;
    }
    config = *loaded;
  }
  std::string pagesDir = "content/pay_pages";
  std::string publicBase;
  // Starts again from the first argument, now writing over what the file set: a file with port
  // 8000 plus --port 9000 gives 9000. An option in last place without its value fails hasValue and
  // ends in the unknown option branch.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--config" && hasValue) {
      // The file is already loaded, so only step over its name.
      ++i;
    } else if (a == "--pages" && hasValue) {
      pagesDir = argv[++i];
    } else if (a == "--public-base" && hasValue) {
      publicBase = argv[++i];
    } else if (a == "--host" && hasValue) {
      config.host = argv[++i];
    } else if (a == "--port" && hasValue) {
      config.port = std::atoi(argv[++i]);
    } else if (a == "--data-dir" && hasValue) {
      config.dataDir = argv[++i];
    } else if (a == "--keys" && hasValue) {
      config.keysFile = argv[++i];
    } else if (a == "--postgres" && hasValue) {
      config.postgres = argv[++i];
    } else if (a == "--outbox" && hasValue) {
      config.outboxDir = argv[++i];
    } else if (a == "--cert" && hasValue) {
      config.certFile = argv[++i];
    } else if (a == "--cert-key" && hasValue) {
      config.certKeyFile = argv[++i];
    } else {
      std::cerr << "bramble-services: unknown option " << a << '\n';
      Usage();
      return 2;
    }
  }
  config.ResolveDefaults();

  std::string error;
  const auto keys = service::LoadServiceKeys(config.keysFile, &error);
  if (!keys) {
    std::cerr << "bramble-services: " << error << "\n(make a key set with: bramble-services --keygen DIR)\n";
    return 1;
  }

  // The signal thread stops the server; the other threads never see the signals.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Must come before any thread starts, since new threads inherit the mask, and sigwait needs the
  // signals blocked.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    std::filesystem::create_directories(config.dataDir);
    std::unique_ptr<service::SqlDb> db =
        config.postgres.empty() ? service::OpenSqliteDb(config.sqlitePath) : service::OpenPostgresDb(config.postgres);
    auto store = std::make_unique<service::AccountStore>(std::move(db));
    auto outbox = std::make_shared<service::Outbox>(config.outboxDir);
    service::AccountService accounts(std::move(store), outbox, *keys,
                                     std::make_shared<service::SystemServiceClock>());
    accounts.SetPublicBase(publicBase);
    service::ServiceServer server(accounts, {config.host, config.port, config.certFile, config.certKeyFile});
    if (!pagesDir.empty()) server.ServePages(pagesDir);
    const int port = server.Bind();
    if (port < 0) {
      std::cerr << "bramble-services: cannot listen on " << config.host << ":" << config.port << '\n';
      return 1;
    }
    // Prints the port Bind returned, because config.port may be 0. The flush matters as Run blocks
    // next, and piped output would otherwise sit in the buffer.
    std::cout << "bramble-services listening on " << (server.IsHttps() ? "https" : "http") << "://" << config.host
              << ":" << port << " (store: " << (config.postgres.empty() ? "sqlite" : "postgres")
              << ", outbox: " << config.outboxDir << ")" << std::endl;
    std::thread stopper([&] {
      int sig = 0;
      sigwait(&signals, &sig);
      server.Stop();
    });
    server.Run();
    // Run can also return without a signal, leaving the stopper in sigwait; this SIGTERM wakes it,
    // or the join would never finish.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  } catch (const std::exception& e) {
    std::cerr << "bramble-services: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
