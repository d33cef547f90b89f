/*
 * Fills a data folder's mail store with eight fixed mails and returns the folder lists they end up
 * in. The store is loaded and opened once, and the shop's link is parsed once. That link serves as
 * the sender of sent and written mails and as the recipient of received ones. Mails are updated
 * and sorted only after all of them are created, and the store's lists are then copied out.
 */
#include "core/demo_mail.h"

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_table.h"
#include "store/file_io.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/files.h"

namespace vondrel::core {

util::Status MakeDemoMails(const std::string& dataFolder, double today,
                           std::array<std::vector<int32_t>, mail::kMailFolders>& folderLists) {
  mail::MailFiles files(dataFolder);
  // The result of Load is ignored; only a failed Open stops the run, naming Mail.dat.
  files.Load();
  if (!files.Open()) return util::Status::Named(dataFolder + "Mail.dat", RU("не удалось открыть"));
  mail::MailStore& s = files.store;
  const int32_t shop = mail::ParseLink(s, RU("Магазин demo.example") + " <shop@demo.example>", nullptr);

  struct Demo {
    double daysAgo;
    int folder;
    const char* from;  // cp1251 after RU, or ASCII
    std::string subject;
    std::string body;
    std::string html;
    // Entries set these fields by position, so the unread thanks mail gives the charset again just
    // to reach its unread flag.
    int charset = util::kCharsetWindows1251;
    bool unread = false;
    bool hold = false;
  };
  const std::string priceList = "goods;price\r\nWidget;1000\r\nGadget;2500\r\n";
  // The KOI8-R entry stores its subject and body recoded from cp1251 and says so in its charset.
  std::vector<Demo> demos = {
      {9.6, mail::kFolderReceived, "Ivan Petrov <ivan@example.com>", RU("Вопрос о доставке"),
       RU("Добрый день!\r\nСколько идет посылка до Новосибирска?\r\n\r\nИван"), ""},
      {7.3, mail::kFolderSent, "", RU("Re: Вопрос о доставке"),
       RU("Здравствуйте, Иван!\r\nОбычно пять-семь дней.\r\n\r\n> Сколько идет посылка до Новосибирска?"), ""},
      {5.2, mail::kFolderReceived, "Anna Smirnova <anna@example.org>",
       util::StrCode(RU("Заказ №1042"), util::kCharsetWindows1251, util::kCharsetKoi8r),
       util::StrCode(RU("Прошу выставить счет на два виджета."), util::kCharsetWindows1251, util::kCharsetKoi8r), "",
       util::kCharsetKoi8r},
      {3.8, mail::kFolderReceived, "Partner News <news@partner.example>", "Spring prices",
       "Our spring prices are attached as a page.",
       "<html><body><h2>Spring prices</h2><p>Widgets are <b>10% off</b> this month.</p>"
       "<p><img src=\"http://partner.example/banner.png\" alt=\"banner\"></p>"
       "<p><a href=\"https://partner.example/prices\">All prices</a></p></body></html>",
       util::kCharsetWindows1251},
      {2.1, mail::kFolderReceived, "Oleg <oleg@example.net>", RU("Прайс-лист"),
       RU("Пришлите, пожалуйста, прайс в ответ. Мой список во вложении."), ""},
      {1.4, mail::kFolderReceived, "Ivan Petrov <ivan@example.com>", RU("Спасибо, посылка пришла"),
       RU("Все дошло в целости. Спасибо!"), "", util::kCharsetWindows1251, true},
      {0.9, mail::kFolderCreated, "", RU("Прайс-лист на декабрь"), RU("Высылаю прайс-лист."), "",
       util::kCharsetWindows1251, false, true},
      {12.0, mail::kFolderDeleted, "Lottery <win@spam.example>", "You have won!", "Click here.", ""},
  };
  for (const Demo& d : demos) {
    store::TMails m;
    // Dates are in days: with today a whole day, 9.6 days ago lands 0.4 of the way into the day
    // ten days before.
    m.date = today - d.daysAgo;
    m.folder = static_cast<uint8_t>(d.folder);
    // A deleted mail keeps Received as its home folder; every other mail's home is the folder it
    // lies in.
    m.homeFolder = static_cast<uint8_t>(d.folder == mail::kFolderDeleted ? mail::kFolderReceived : d.folder);
    m.charset = static_cast<uint8_t>(d.charset);
    m.unread = d.unread ? 1 : 0;
    m.hold = d.hold ? 1 : 0;
    m.subject = d.subject;
    m.body = d.body;
    m.htmlBody = d.html;
    // The shop's own mails go to Ivan Petrov. All others come from their sender to the shop and
    // carry a raw sender and headers.
    if (d.folder == mail::kFolderSent || d.folder == mail::kFolderCreated) {
      m.fromLink = shop;
      mail::ParseLink(s, "Ivan Petrov <ivan@example.com>", &m.toLinks);
    } else {
      m.fromLink = mail::ParseLink(s, d.from, nullptr);
      m.toLinks = {shop};
      m.rawFrom = d.from;
      m.rawHeaders = "From: " + std::string(d.from) + "\r\nTo: shop@demo.example\r\nSubject: demo\r\n";
    }
    // An exact match, so the written mail whose subject only begins the same way gets no
    // attachment.
    if (d.subject == RU("Прайс-лист")) {
      const std::string source = dataFolder + "demo-list.csv";
      if (util::Status w = util::WriteTxtFile(source, priceList); !w) return w;
      mail::CreateAttachment(s, "list.csv", source, m.attachmentList);
      store::RemoveFile(source);
    }
    if (mail::CreateMail(s, m, -1, -1, "", -1) < 0) return util::Status::Fail("demo mail");
  }
  // An early error return leaves the caller's lists untouched.
  mail::UpdateMails(s);
  mail::SortMails(s);
  folderLists = files.folderLists;
  return {};
}

}  // namespace vondrel::core
