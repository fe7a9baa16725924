<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <source>Glimso cannot receive commands from other programs (%1). Shortcuts and the tray menu still work.</source>
        <translation>Glimso diğer programlardan komut alamıyor (%1). Kısayollar ve sistem tepsisi menüsü çalışmaya devam ediyor.</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>The details below were made on your computer and are also attached as a text file. They contain no screenshots, file names or window titles. Edit or delete anything you like before sending.</source>
        <translation>Aşağıdaki ayrıntılar bilgisayarınızda hazırlandı ve ayrıca metin dosyası olarak eklendi. Ekran görüntüsü, dosya adı ya da pencere başlığı içermez. Göndermeden önce istediğiniz her şeyi düzenleyebilir ya da silebilirsiniz.</translation>
    </message>
    <message>
        <source>Glimso quit unexpectedly.</source>
        <translation>Glimso beklenmedik biçimde kapandı.</translation>
    </message>
    <message>
        <source>What were you doing when it happened? (optional)</source>
        <translation>Bu olduğunda ne yapıyordunuz? (isteğe bağlı)</translation>
    </message>
    <message>
        <source>Please describe the problem: what you did, what you expected and what happened instead.</source>
        <translation>Lütfen sorunu anlatın: ne yaptığınızı, ne beklediğinizi ve bunun yerine ne olduğunu yazın.</translation>
    </message>
    <message>
        <source>What would you like Glimso to do? A short example of where you would use it helps a lot.</source>
        <translation>Glimso&apos;nun ne yapmasını istersiniz? Nerede kullanacağınıza dair kısa bir örnek çok yardımcı olur.</translation>
    </message>
    <message>
        <source>Write to %1.</source>
        <translation>%1 adresine yazın.</translation>
    </message>
    <message>
        <source>Write to %1 and attach the report file: %2</source>
        <translation>%1 adresine yazın ve rapor dosyasını ekleyin: %2</translation>
    </message>
</context>
<context>
    <name>OverlayLabel</name>
    <message>
        <source>⚠︎ Accessibility permission off: only windows detected</source>
        <translation>⚠︎ Erişilebilirlik izni kapalı: yalnızca pencereler algılanıyor</translation>
    </message>
    <message>
        <source>scroll or ↑↓ to change  ·  Alt smallest  ·  drag for custom  ·  T copy text  ·  Esc</source>
        <translation>değiştirmek için kaydır ya da ↑↓  ·  Alt en küçüğü  ·  özel alan için sürükle  ·  T metni kopyala  ·  Esc</translation>
    </message>
    <message>
        <source>Manual selection</source>
        <translation>Elle seçim</translation>
    </message>
    <message>
        <source>Same size as last capture</source>
        <translation>Son yakalamayla aynı boyut</translation>
    </message>
    <message>
        <source>⚠︎ Wayland shows no windows to other applications: screens, detected and drawn areas only</source>
        <translation>⚠︎ Wayland diğer uygulamalara pencere göstermez: yalnızca ekranlar, algılanan ve çizilen alanlar</translation>
    </message>
    <message>
        <source>Text: click a paragraph to copy it  ·  scroll or ↑↓ to change  ·  drag for an area  ·  Esc</source>
        <translation>Metin: kopyalamak için bir paragrafa tıkla  ·  değiştirmek için kaydır ya da ↑↓  ·  bir alan için sürükle  ·  Esc</translation>
    </message>
    <message>
        <source>Scrolling: pick the area to scroll  ·  scroll or ↑↓ to change  ·  drag for custom  ·  T copy text  ·  Esc</source>
        <translation>Kaydırma: kaydırılacak alanı seç  ·  değiştirmek için kaydır ya da ↑↓  ·  özel alan için sürükle  ·  T metni kopyala  ·  Esc</translation>
    </message>
</context>
<context>
    <name>OverlayModel</name>
    <message>
        <source>Window</source>
        <translation>Pencere</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Tam ekran</translation>
    </message>
    <message>
        <source>Window · %1</source>
        <translation>Pencere · %1</translation>
    </message>
    <message>
        <source>Detected area</source>
        <translation>Algılanan alan</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>Saver</name>
    <message>
        <source>Can&apos;t write to the save folder “%1”. Pick another one in Settings.</source>
        <translation>“%1” kayıt klasörüne yazılamıyor. Ayarlar&apos;dan başka bir klasör seçin.</translation>
    </message>
    <message>
        <source>Could not write the image file.</source>
        <translation>Görüntü dosyası yazılamadı.</translation>
    </message>
    <message>
        <source>The screenshot could not be copied to the clipboard.</source>
        <translation>Ekran görüntüsü panoya kopyalanamadı.</translation>
    </message>
    <message>
        <source>The image could not be encoded as %1</source>
        <translation>Görüntü %1 olarak kodlanamadı</translation>
    </message>
    <message>
        <source>Can&apos;t write to the folder “%1”.</source>
        <translation>“%1” klasörüne yazılamıyor.</translation>
    </message>
    <message>
        <source>The folder no longer exists</source>
        <translation>Klasör artık yok</translation>
    </message>
    <message>
        <source>No free name for a temporary file was found in the folder</source>
        <translation>Klasörde geçici bir dosya için boş bir ad bulunamadı</translation>
    </message>
    <message>
        <source>It is a file, not a folder</source>
        <translation>Bu bir klasör değil, bir dosya</translation>
    </message>
    <message>
        <source>A file stands where one of its folders should be</source>
        <translation>Klasörlerinden birinin olması gereken yerde bir dosya var</translation>
    </message>
    <message>
        <source>The file number cannot go higher</source>
        <translation>Dosya numarası daha fazla artamaz</translation>
    </message>
    <message>
        <source>%1 files of that name are in the folder already</source>
        <translation>Klasörde bu adda zaten %1 dosya var</translation>
    </message>
</context>
<context>
    <name>ScreenGrabber</name>
    <message>
        <source>The window could not be captured.</source>
        <translation>Pencerenin görüntüsü alınamadı.</translation>
    </message>
    <message>
        <source>The display could not be captured.</source>
        <translation>Ekranın görüntüsü alınamadı.</translation>
    </message>
    <message>
        <source>No display found</source>
        <translation>Ekran bulunamadı</translation>
    </message>
</context>
<context>
    <name>ScreenService</name>
    <message>
        <source>The screen&apos;s pixel format (depth %1) is not supported.</source>
        <translation>Ekranın piksel biçimi (derinlik %1) desteklenmiyor.</translation>
    </message>
    <message>
        <source>Nothing to capture: the area is empty.</source>
        <translation>Yakalanacak bir şey yok: alan boş.</translation>
    </message>
    <message>
        <source>The connection to the X server was lost.</source>
        <translation>X sunucusuyla bağlantı koptu.</translation>
    </message>
    <message>
        <source>The X server refused the screen image (error %1).</source>
        <translation>X sunucusu ekran görüntüsü isteğini reddetti (hata %1).</translation>
    </message>
    <message>
        <source>Not enough memory for the image.</source>
        <translation>Görüntü için yeterli bellek yok.</translation>
    </message>
    <message>
        <source>The area is not on any display.</source>
        <translation>Alan hiçbir ekranda değil.</translation>
    </message>
    <message>
        <source>The window is no longer on screen.</source>
        <translation>Pencere artık ekranda değil.</translation>
    </message>
    <message>
        <source>Window captures need the X server&apos;s Composite extension.</source>
        <translation>Pencere yakalamak için X sunucusunun Composite eklentisi gerekir.</translation>
    </message>
    <message>
        <source>The area is empty.</source>
        <translation>Alan boş.</translation>
    </message>
    <message>
        <source>The desktop refused the screenshot.</source>
        <translation>Masaüstü ekran görüntüsünü reddetti.</translation>
    </message>
    <message>
        <source>The desktop did not answer the screenshot request in time.</source>
        <translation>Masaüstü ekran görüntüsü isteğini zamanında yanıtlamadı.</translation>
    </message>
    <message>
        <source>The desktop could not take a screenshot (%1).</source>
        <translation>Masaüstü ekran görüntüsü alamadı (%1).</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot could not be read (%1).</source>
        <translation>Masaüstünün ekran görüntüsü okunamadı (%1).</translation>
    </message>
    <message>
        <source>Windows cannot be captured alone on Wayland.</source>
        <translation>Wayland&apos;de pencereler tek başına yakalanamaz.</translation>
    </message>
    <message>
        <source>The window is no longer on the screen.</source>
        <translation>Pencere artık ekranda değil.</translation>
    </message>
    <message>
        <source>The window could not be captured alone.</source>
        <translation>Pencerenin görüntüsü tek başına alınamadı.</translation>
    </message>
    <message>
        <source>This desktop offers no way to take a screenshot: no back end of its desktop portal can take one here (%1).</source>
        <translation>Bu masaüstü ekran görüntüsü almak için hiçbir yol sunmuyor: masaüstü portalının hiçbir arka ucu burada ekran görüntüsü alamıyor (%1).</translation>
    </message>
    <message>
        <source>The screenshot request was given up.</source>
        <translation>Ekran görüntüsü isteğinden vazgeçildi.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>System</source>
        <translation>Sistem</translation>
    </message>
    <message>
        <source>JPEG (smaller files)</source>
        <translation>JPEG (daha küçük dosyalar)</translation>
    </message>
    <message>
        <source>HEIC (smallest files)</source>
        <translation>HEIC (en küçük dosyalar)</translation>
    </message>
    <message>
        <source>PNG (lossless, transparency)</source>
        <translation>PNG (kayıpsız, saydamlık)</translation>
    </message>
    <message>
        <source>Same size as last capture</source>
        <translation>Son yakalamayla aynı boyut</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Kapalı</translation>
    </message>
    <message>
        <source>1x (smaller files)</source>
        <translation>1x (daha küçük dosyalar)</translation>
    </message>
    <message>
        <source>2x at most</source>
        <translation>En fazla 2x</translation>
    </message>
    <message>
        <source>Native (HiDPI stays 2x)</source>
        <translation>Doğal (HiDPI 2x kalır)</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%%1</translation>
    </message>
    <message>
        <source>px (0 = no limit)</source>
        <translation>piksel (0 = sınır yok)</translation>
    </message>
    <message>
        <source>px</source>
        <translation>piksel</translation>
    </message>
    <message>
        <source>Example: </source>
        <translation>Örnek: </translation>
    </message>
    <message>
        <source>Folder missing; made at the next capture</source>
        <translation>Klasör yok; bir sonraki yakalamada oluşturulacak</translation>
    </message>
    <message>
        <source>Folder missing</source>
        <translation>Klasör yok</translation>
    </message>
    <message>
        <source>Not a folder</source>
        <translation>Bu bir klasör değil</translation>
    </message>
    <message>
        <source>Folder is read-only</source>
        <translation>Klasör salt okunur</translation>
    </message>
    <message>
        <source>Enter a file name, without line breaks or tabs.</source>
        <translation>Satır sonu ya da sekme içermeyen bir dosya adı girin.</translation>
    </message>
    <message>
        <source>Enter a whole number from 0 to %1.</source>
        <translation>0 ile %1 arasında bir tam sayı girin.</translation>
    </message>
    <message>
        <source>Choose a quality from 10 % to 100 %.</source>
        <translation>%10 ile %100 arasında bir kalite seçin.</translation>
    </message>
    <message>
        <source>This value cannot be used.</source>
        <translation>Bu değer kullanılamaz.</translation>
    </message>
</context>
<context>
    <name>StepRecorder</name>
    <message>
        <source>The image could not be encoded as PNG</source>
        <translation>Görüntü PNG olarak kodlanamadı</translation>
    </message>
    <message>
        <source>A file named %1 is in the steps folder already</source>
        <translation>Adımlar klasöründe zaten %1 adlı bir dosya var</translation>
    </message>
</context>
<context>
    <name>TextRecognizer</name>
    <message>
        <source>English</source>
        <translation>İngilizce</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkçe</translation>
    </message>
    <message>
        <source> and </source>
        <translation> ve </translation>
    </message>
    <message>
        <source>text recognition is not available: Tesseract could not start with its data in %1 (reinstall %2)</source>
        <translation>metin tanıma kullanılamıyor: Tesseract, %1 klasöründeki verileriyle başlatılamadı (şunları yeniden kurun: %2)</translation>
    </message>
    <message>
        <source>text recognition is not available: the Tesseract data for %1 are missing from %2 (install the Debian packages %3)</source>
        <translation>metin tanıma kullanılamıyor: %1 için Tesseract verileri %2 klasöründe yok (şu Debian paketlerini kurun: %3)</translation>
    </message>
    <message>
        <source>text recognition is not available: the Tesseract data for %1 is missing from %2 (install the Debian package %3)</source>
        <translation>metin tanıma kullanılamıyor: %1 için Tesseract verisi %2 klasöründe yok (şu Debian paketini kurun: %3)</translation>
    </message>
</context>
<context>
    <name>glimso::AppDelegate</name>
    <message>
        <source>Glimso could not save your settings (%1). Changes last until Glimso quits.</source>
        <translation>Glimso ayarlarınızı kaydedemedi (%1). Değişiklikler Glimso kapanana dek geçerli kalacak.</translation>
    </message>
    <message>
        <source>Start Step Recording</source>
        <translation>Adım Kaydını Başlat</translation>
    </message>
    <message>
        <source>Glimso quit unexpectedly</source>
        <translation>Glimso beklenmedik biçimde kapandı</translation>
    </message>
    <message>
        <source>Send a report to help fix it? An email draft to %1 opens with the details: app and system version, computer model, the crash stack and Glimso&apos;s recent log lines. It never contains screenshots, file names or window titles, and you can read and edit everything before you send it.</source>
        <translation>Sorunun giderilmesine yardımcı olmak için rapor göndermek ister misiniz? %1 adresine ayrıntıları içeren bir e-posta taslağı açılır: uygulama ve sistem sürümü, bilgisayar modeli, çökme yığını ve Glimso&apos;nun son günlük satırları. Taslakta hiçbir zaman ekran görüntüsü, dosya adı ya da pencere başlığı bulunmaz; göndermeden önce her şeyi okuyup düzenleyebilirsiniz.</translation>
    </message>
    <message>
        <source>Send Report…</source>
        <translation>Rapor Gönder…</translation>
    </message>
    <message>
        <source>Don&apos;t Send</source>
        <translation>Gönderme</translation>
    </message>
    <message>
        <source>Could not open an email draft</source>
        <translation>E-posta taslağı açılamadı</translation>
    </message>
    <message>
        <source>About Glimso</source>
        <translation>Glimso Hakkında</translation>
    </message>
    <message>
        <source>&lt;b&gt;Glimso&lt;/b&gt; %1 (%2)&lt;br&gt;Screenshots of areas, windows and controls.</source>
        <translation>&lt;b&gt;Glimso&lt;/b&gt; %1 (%2)&lt;br&gt;Alanların, pencerelerin ve denetimlerin ekran görüntüleri.</translation>
    </message>
    <message>
        <source>Can&apos;t create the steps folder in the save folder. Pick another one in Settings.</source>
        <translation>Kayıt klasöründe adımlar klasörü oluşturulamıyor. Ayarlar&apos;dan başka bir kayıt klasörü seçin.</translation>
    </message>
    <message>
        <source>The PowerPoint export failed. The step images are in the folder.</source>
        <translation>PowerPoint&apos;e aktarma başarısız oldu. Adım görüntüleri klasörde duruyor.</translation>
    </message>
    <message>
        <source>Step recording</source>
        <translation>Adım kaydı</translation>
    </message>
    <message>
        <source>Export them as a PowerPoint deck (one slide per step)? LibreOffice Impress opens it too.</source>
        <translation>Adımlar PowerPoint sunusu olarak dışa aktarılsın mı (her adım için bir slayt)? Sunuyu LibreOffice Impress de açabilir.</translation>
    </message>
    <message>
        <source>Export PowerPoint</source>
        <translation>PowerPoint Olarak Aktar</translation>
    </message>
    <message>
        <source>Show Folder</source>
        <translation>Klasörü Göster</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Bitti</translation>
    </message>
    <message numerus="yes">
        <source>Recorded %n steps</source>
        <translation>
            <numerusform>%n adım kaydedildi</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a Save Folder</source>
        <translation>Kayıt Klasörü Seçin</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Seç</translation>
    </message>
    <message>
        <source>Scrolling capture is not available on this desktop.</source>
        <translation>Kaydırmalı yakalama bu masaüstünde kullanılamıyor.</translation>
    </message>
    <message>
        <source>Glimso is running, but this desktop has no system tray. Run glimso open glimso://capture to capture an area; set a shortcut for it in your desktop&apos;s keyboard settings. glimso settings open shows the settings, glimso quit ends Glimso.</source>
        <translation>Glimso çalışıyor, ancak bu masaüstünde sistem tepsisi yok. Bir alan yakalamak için glimso open glimso://capture komutunu çalıştırın; masaüstünüzün klavye ayarlarında bunun için bir kısayol belirleyin. glimso settings open ayarları gösterir, glimso quit Glimso&apos;yu kapatır.</translation>
    </message>
    <message>
        <source>The PowerPoint export failed. The steps folder no longer exists.</source>
        <translation>PowerPoint dışa aktarımı başarısız oldu. Adımlar klasörü artık yok.</translation>
    </message>
    <message>
        <source>Waiting for you to allow Glimso to take screenshots…</source>
        <translation>Glimso&apos;nun ekran görüntüsü almasına izin vermeniz bekleniyor…</translation>
    </message>
    <message>
        <source>Glimso is running, but this desktop has no system tray. Press %1 to capture an area, or run: glimso open glimso://capture. glimso settings open shows the settings, glimso quit ends Glimso.</source>
        <translation>Glimso çalışıyor, ancak bu masaüstünde sistem tepsisi yok. Bir alanı yakalamak için %1 kısayolunu kullanın ya da şu komutu çalıştırın: glimso open glimso://capture. glimso settings open ayarları gösterir, glimso quit Glimso&apos;yu kapatır.</translation>
    </message>
</context>
<context>
    <name>glimso::CaptureNotification</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>Metin panoya kopyalandı</translation>
    </message>
    <message>
        <source>Step recorded</source>
        <translation>Adım kaydedildi</translation>
    </message>
    <message>
        <source>Capture saved and copied</source>
        <translation>Yakalama kaydedildi ve kopyalandı</translation>
    </message>
    <message>
        <source>Capture saved</source>
        <translation>Yakalama kaydedildi</translation>
    </message>
    <message>
        <source>Capture copied to the clipboard</source>
        <translation>Yakalama panoya kopyalandı</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 piksel</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzenle</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Klasörde Göster</translation>
    </message>
</context>
<context>
    <name>glimso::CaptureSession</name>
    <message>
        <source>Could not crop the image.</source>
        <translation>Görüntü kırpılamadı.</translation>
    </message>
    <message>
        <source>Glimso needs to read the screen and the accessibility bus (the desktop&apos;s accessibility setting).</source>
        <translation>Glimso&apos;nun ekranı ve erişilebilirlik veri yolunu okuyabilmesi gerekir (masaüstünün erişilebilirlik ayarı).</translation>
    </message>
    <message>
        <source>Capture failed</source>
        <translation>Yakalama başarısız oldu</translation>
    </message>
    <message>
        <source>The last captured region is not on any display now.</source>
        <translation>Son yakalanan bölge artık hiçbir ekranda değil.</translation>
    </message>
    <message>
        <source>Could not process the image.</source>
        <translation>Görüntü işlenemedi.</translation>
    </message>
    <message>
        <source>Scrolling capture failed.</source>
        <translation>Kaydırmalı yakalama başarısız oldu.</translation>
    </message>
    <message>
        <source>The scrolled frames did not match. Pick only the scrolling content (press ↓ in the overlay), not the whole window with its toolbar.</source>
        <translation>Kaydırılan kareler birbirini tutmadı. Araç çubuğuyla birlikte tüm pencereyi değil, yalnızca kayan içeriği seçin (seçim katmanında ↓ tuşuna basın).</translation>
    </message>
    <message>
        <source>The text could not be put on the clipboard.</source>
        <translation>Metin panoya konamadı.</translation>
    </message>
    <message>
        <source>The scrolled content repeats itself, so how far it moved cannot be told. Pick an area that also shows something that does not repeat.</source>
        <translation>Kaydırılan içerik kendini tekrarlıyor, bu yüzden ne kadar kaydığı anlaşılamıyor. Tekrarlanmayan bir şey de gösteren bir alan seçin.</translation>
    </message>
    <message>
        <source>The scrolled frames did not match: one turn of the wheel may move the content further than this low area can follow. Pick a taller part of the scrolling content.</source>
        <translation>Kaydırılan kareler birbirini tutmadı: tekerleğin bir adımı içeriği bu alçak alanın izleyebileceğinden daha fazla kaydırıyor olabilir. Kayan içeriğin daha yüksek bir bölümünü seçin.</translation>
    </message>
    <message>
        <source>The image could not be encoded as PNG</source>
        <translation>Görüntü PNG olarak kodlanamadı</translation>
    </message>
    <message>
        <source>Not enough memory to save the capture.</source>
        <translation>Yakalamayı kaydetmek için yeterli bellek yok.</translation>
    </message>
    <message>
        <source>Not enough memory to recognize the text.</source>
        <translation>Metni tanımak için yeterli bellek yok.</translation>
    </message>
    <message>
        <source>Scrolling capture needs permission to scroll for you: %1</source>
        <translation>Kaydırmalı yakalama, sizin yerinize kaydırmak için izin gerektiriyor: %1</translation>
    </message>
</context>
<context>
    <name>glimso::EditorCanvasView</name>
    <message>
        <source>Canvas</source>
        <translation>Tuval</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>Metin Ekle</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ekle</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Metin</translation>
    </message>
    <message>
        <source>Horizontal scroll bar</source>
        <translation>Yatay kaydırma çubuğu</translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <translation>Dikey kaydırma çubuğu</translation>
    </message>
</context>
<context>
    <name>glimso::EditorWindow</name>
    <message>
        <source>Edit · %1</source>
        <translation>Düzenle · %1</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Kaydedilemedi</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Geri Al (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Geri Al</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Copy (Ctrl+C)</source>
        <translation>Kopyala (Ctrl+C)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Save over the file and copy to the clipboard</source>
        <translation>Dosyanın üzerine kaydet ve panoya kopyala</translation>
    </message>
    <message>
        <source>The file “%1” could not be written.</source>
        <translation>“%1” dosyası yazılamadı.</translation>
    </message>
    <message>
        <source>The file “%1” no longer exists.</source>
        <translation>“%1” dosyası artık yok.</translation>
    </message>
    <message>
        <source>Your marks are kept, and the marked-up image is on the clipboard.</source>
        <translation>İşaretleriniz korundu; işaretlenmiş görüntü panoda.</translation>
    </message>
    <message>
        <source>Your marks are kept, but the marked-up image could not be copied to the clipboard.</source>
        <translation>İşaretleriniz korundu, ancak işaretlenmiş görüntü panoya kopyalanamadı.</translation>
    </message>
    <message>
        <source>The file “%1” was saved, but the marked-up image could not be copied to the clipboard.</source>
        <translation>“%1” dosyası kaydedildi, ancak işaretlenmiş görüntü panoya kopyalanamadı.</translation>
    </message>
    <message>
        <source>Copy failed</source>
        <translation>Kopyalanamadı</translation>
    </message>
    <message>
        <source>The marked-up image could not be copied to the clipboard.</source>
        <translation>İşaretlenmiş görüntü panoya kopyalanamadı.</translation>
    </message>
    <message>
        <source>Arrow (A)</source>
        <translation>Ok (A)</translation>
    </message>
    <message>
        <source>Box (R)</source>
        <translation>Kutu (R)</translation>
    </message>
    <message>
        <source>Text (T)</source>
        <translation>Metin (T)</translation>
    </message>
    <message>
        <source>Highlighter (H)</source>
        <translation>Fosforlu kalem (H)</translation>
    </message>
    <message>
        <source>Blur (B)</source>
        <translation>Bulanıklaştır (B)</translation>
    </message>
    <message>
        <source>Step number (N)</source>
        <translation>Adım numarası (N)</translation>
    </message>
    <message>
        <source>Magnifier (M): drag from the spot to the bubble</source>
        <translation>Büyüteç (M): noktadan balona doğru sürükleyin</translation>
    </message>
    <message>
        <source>Crop (C)</source>
        <translation>Kırp (C)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Renk</translation>
    </message>
    <message>
        <source>Pin to Screen</source>
        <translation>Ekrana İğnele</translation>
    </message>
    <message>
        <source>Redo (Ctrl+Shift+Z)</source>
        <translation>Yinele (Ctrl+Shift+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Yinele</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Kaydedilmemiş Değişiklikler</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>%1 dosyasındaki değişiklikler kaydedilsin mi?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Farklı Kaydet</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG görüntüsü (*.png)</translation>
    </message>
    <message>
        <source>JPEG image (*.jpg *.jpeg)</source>
        <translation>JPEG görüntüsü (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>HEIC image (*.heic)</source>
        <translation>HEIC görüntüsü (*.heic)</translation>
    </message>
    <message>
        <source>Your marks are lost if you don&apos;t save them.</source>
        <translation>Kaydetmezseniz işaretleriniz kaybolur.</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Kaydetme</translation>
    </message>
</context>
<context>
    <name>glimso::FileNaming</name>
    <message>
        <source>Glimso {date} at {time}</source>
        <translation>Glimso {date} saat {time}</translation>
    </message>
</context>
<context>
    <name>glimso::FloatingPreview</name>
    <message>
        <source>Capture preview</source>
        <translation>Yakalama önizlemesi</translation>
    </message>
</context>
<context>
    <name>glimso::GeneralTab</name>
    <message>
        <source>Permissions…</source>
        <translation>İzinler…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Genel</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Oturum açılınca başlat</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Kısayol</translation>
    </message>
    <message>
        <source>Capture area</source>
        <translation>Alan yakalama</translation>
    </message>
    <message>
        <source>Capture last region again</source>
        <translation>Son bölgeyi yeniden yakalama</translation>
    </message>
    <message>
        <source>Snap manual selections to window and element edges</source>
        <translation>Elle yapılan seçimleri pencere ve öğe kenarlarına yapıştır</translation>
    </message>
    <message>
        <source>In the overlay: Shift + arrows move the selection by 1 px, Shift+Ctrl + arrows resize it.</source>
        <translation>Seçim ekranında: Shift + ok tuşları seçimi 1 piksel kaydırır, Shift+Ctrl + ok tuşları boyutunu değiştirir.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>Relaunch Glimso to use the new language.</source>
        <translation>Yeni dili kullanmak için Glimso&apos;yu yeniden başlatın.</translation>
    </message>
    <message>
        <source>Relaunch Now</source>
        <translation>Şimdi Yeniden Başlat</translation>
    </message>
    <message>
        <source>Reset All Settings…</source>
        <translation>Tüm Ayarları Sıfırla…</translation>
    </message>
    <message>
        <source>Saved style presets, Recent Captures and Launch at login are kept.</source>
        <translation>Kayıtlı stil hazır ayarları, Son Yakalamalar ve oturum açılınca başlatma korunur.</translation>
    </message>
    <message>
        <source>Reset all settings to their defaults?</source>
        <translation>Tüm ayarlar varsayılanlarına sıfırlansın mı?</translation>
    </message>
    <message>
        <source>Shortcuts, output, style and language go back to the defaults. This can&apos;t be undone.</source>
        <translation>Kısayollar, çıktı, stil ve dil varsayılanlarına döner. Bu işlem geri alınamaz.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Sıfırla</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Show a notification after each capture</source>
        <translation>Her yakalamadan sonra bildirim göster</translation>
    </message>
    <message>
        <source>Reset Settings</source>
        <translation>Ayarları Sıfırla</translation>
    </message>
</context>
<context>
    <name>glimso::HistoryMenu</name>
    <message>
        <source>History is off (turn it on in Settings)</source>
        <translation>Geçmiş kapalı (Ayarlar&apos;dan açın)</translation>
    </message>
    <message>
        <source>No captures yet</source>
        <translation>Henüz yakalama yok</translation>
    </message>
    <message>
        <source>Open History Folder</source>
        <translation>Geçmiş Klasörünü Aç</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Geçmişi Temizle</translation>
    </message>
    <message>
        <source>Click to copy · Alt+click to show in folder · Shift+click to pin to the screen</source>
        <translation>Kopyalamak için tıklayın · Klasörde göstermek için Alt+tıklayın · Ekrana iğnelemek için Shift+tıklayın</translation>
    </message>
</context>
<context>
    <name>glimso::HotKeyManager</name>
    <message>
        <source>Capture Area</source>
        <translation>Alan Yakala</translation>
    </message>
    <message>
        <source>Capture Last Region Again</source>
        <translation>Son Bölgeyi Yeniden Yakala</translation>
    </message>
</context>
<context>
    <name>glimso::HotKeyRecorder</name>
    <message>
        <source>This key cannot be part of a shortcut</source>
        <translation>Bu tuş bir kısayolda kullanılamaz</translation>
    </message>
    <message>
        <source>Use Ctrl, Alt or Super with a key</source>
        <translation>Bir tuşla birlikte Ctrl, Alt veya Super kullanın</translation>
    </message>
    <message>
        <source>%1 is already used by Glimso</source>
        <translation>%1 zaten Glimso tarafından kullanılıyor</translation>
    </message>
    <message>
        <source>%1 is used by another app</source>
        <translation>%1 başka bir uygulama tarafından kullanılıyor</translation>
    </message>
    <message>
        <source>This shortcut is already in use by another app. Choose a different one.</source>
        <translation>Bu kısayol başka bir uygulama tarafından kullanılıyor. Farklı bir kısayol seçin.</translation>
    </message>
    <message>
        <source>Type shortcut…</source>
        <translation>Kısayolu girin…</translation>
    </message>
    <message>
        <source>Reset to %1</source>
        <translation>%1 kısayoluna sıfırla</translation>
    </message>
</context>
<context>
    <name>glimso::HotKeyRecorderWidget</name>
    <message>
        <source>Capture area</source>
        <translation>Alan yakalama</translation>
    </message>
    <message>
        <source>Capture last region again</source>
        <translation>Son bölgeyi yeniden yakalama</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Uyarı</translation>
    </message>
</context>
<context>
    <name>glimso::LoginItem</name>
    <message>
        <source>Take screenshots</source>
        <translation>Ekran görüntüsü alın</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”.</source>
        <translation>“%1” klasörü oluşturulamadı.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2</source>
        <translation>“%1” yazılamadı: %2</translation>
    </message>
    <message>
        <source>Could not remove “%1”: %2</source>
        <translation>“%1” kaldırılamadı: %2</translation>
    </message>
</context>
<context>
    <name>glimso::OnboardingView</name>
    <message>
        <source>Granted</source>
        <translation>Verildi</translation>
    </message>
    <message>
        <source>Restart needed</source>
        <translation>Yeniden başlatma gerekli</translation>
    </message>
    <message>
        <source>Not granted</source>
        <translation>Verilmedi</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Kullanılamıyor</translation>
    </message>
    <message>
        <source>1. Screen Recording</source>
        <translation>1. Ekran Kaydı</translation>
    </message>
    <message>
        <source>Needed to take the screenshot. Most Linux desktops let every application read the screen; where the desktop asks first (GNOME), allow Glimso when it asks. After a refusal, Request Access makes the desktop ask again.</source>
        <translation>Ekran görüntüsü almak için gerekli. Çoğu Linux masaüstü her uygulamanın ekranı okumasına izin verir; masaüstü önce soruyorsa (GNOME), sorduğunda Glimso&apos;ya izin verin. Reddedildiyse Erişim İste, masaüstünün yeniden sormasını sağlar.</translation>
    </message>
    <message>
        <source>Request Access</source>
        <translation>Erişim İste</translation>
    </message>
    <message>
        <source>2. Accessibility</source>
        <translation>2. Erişilebilirlik</translation>
    </message>
    <message>
        <source>Needed to detect popups, dialogs and panels inside windows. This session has no accessibility bus (AT-SPI), so Glimso picks windows and areas only.</source>
        <translation>Pencerelerin içindeki açılır öğeleri, iletişim kutularını ve panelleri algılamak için gerekli. Bu oturumda erişilebilirlik veri yolu (AT-SPI) yok; bu yüzden Glimso yalnızca pencereleri ve alanları seçebilir.</translation>
    </message>
    <message>
        <source>Needed to detect popups, dialogs and panels inside windows. Turn on the desktop&apos;s accessibility support so that applications show Glimso their elements. Applications started before it was turned on may expose no elements until they restart.</source>
        <translation>Pencerelerin içindeki açılır öğeleri, iletişim kutularını ve panelleri algılamak için gerekli. Uygulamaların öğelerini Glimso&apos;ya gösterebilmesi için masaüstünün erişilebilirlik desteğini açın. Bu destek açılmadan önce başlatılan uygulamalar, yeniden başlatılana kadar hiçbir öğe göstermeyebilir.</translation>
    </message>
    <message>
        <source>Glimso could not turn it on: turn on accessibility in your desktop&apos;s Settings.</source>
        <translation>Glimso bunu açamadı: erişilebilirliği masaüstünüzün Ayarlar&apos;ından açın.</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Set up Glimso</source>
        <translation>Glimso&apos;yu Kurun</translation>
    </message>
    <message>
        <source>Two permissions and you&apos;re ready. Press %1, hover a window or popup, click to save.</source>
        <translation>İki izin verin, hazırsınız. %1 tuşlarına basın, bir pencerenin ya da açılır öğenin üzerine gelin, kaydetmek için tıklayın.</translation>
    </message>
    <message>
        <source>All set. Press %1 to capture.</source>
        <translation>Her şey hazır. Yakalamak için %1 tuşlarına basın.</translation>
    </message>
    <message>
        <source>Permission granted. Restart Glimso to activate it.</source>
        <translation>İzin verildi. Etkinleştirmek için Glimso&apos;yu yeniden başlatın.</translation>
    </message>
    <message>
        <source>Status updates automatically.</source>
        <translation>Durum kendiliğinden güncellenir.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Bitti</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Sonra</translation>
    </message>
    <message>
        <source>Needed to detect popups, dialogs and panels inside windows. Wayland shows Glimso no other application&apos;s windows or elements, so it picks screens and areas only.</source>
        <translation>Pencerelerin içindeki açılır pencereleri, iletişim kutularını ve panelleri algılamak için gerekir. Wayland, Glimso&apos;ya diğer uygulamaların pencerelerini ve öğelerini göstermez; bu yüzden yalnızca ekranlar ve alanlar seçilebilir.</translation>
    </message>
    <message>
        <source>Two permissions and you&apos;re ready. Run %1 (set a shortcut for it in your desktop&apos;s keyboard settings), drag over an area, release to save.</source>
        <translation>İki izin ve hazırsınız. %1 komutunu çalıştırın (masaüstünüzün klavye ayarlarında bunun için bir kısayol belirleyin), bir alanın üzerinde sürükleyin, kaydetmek için bırakın.</translation>
    </message>
    <message>
        <source>All set. Run %1 to capture.</source>
        <translation>Her şey hazır. Yakalamak için %1 komutunu çalıştırın.</translation>
    </message>
</context>
<context>
    <name>glimso::OnboardingWindow</name>
    <message>
        <source>Welcome to Glimso</source>
        <translation>Glimso&apos;ya Hoş Geldiniz</translation>
    </message>
    <message>
        <source>Restart Glimso</source>
        <translation>Glimso&apos;yu Yeniden Başlat</translation>
    </message>
</context>
<context>
    <name>glimso::OpenFailureText</name>
    <message>
        <source>Could not open the folder</source>
        <translation>Klasör açılamadı</translation>
    </message>
    <message>
        <source>Could not open the page</source>
        <translation>Sayfa açılamadı</translation>
    </message>
    <message>
        <source>The desktop&apos;s opener, xdg-open, is missing (it comes with the package xdg-utils).</source>
        <translation>Masaüstünün açıcısı xdg-open yok (xdg-utils paketiyle gelir).</translation>
    </message>
    <message>
        <source>No file manager is set up to open folders.</source>
        <translation>Klasörleri açmak için ayarlanmış bir dosya yöneticisi yok.</translation>
    </message>
    <message>
        <source>No web browser is set up to open links.</source>
        <translation>Bağlantıları açmak için ayarlanmış bir web tarayıcısı yok.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Klasör yok.</translation>
    </message>
    <message>
        <source>The page was not found.</source>
        <translation>Sayfa bulunamadı.</translation>
    </message>
    <message>
        <source>The file manager reported an error.</source>
        <translation>Dosya yöneticisi bir hata bildirdi.</translation>
    </message>
    <message>
        <source>The web browser reported an error.</source>
        <translation>Web tarayıcısı bir hata bildirdi.</translation>
    </message>
    <message>
        <source>The folder is %1.</source>
        <translation>Klasör: %1.</translation>
    </message>
    <message>
        <source>The address is %1.</source>
        <translation>Adres: %1.</translation>
    </message>
</context>
<context>
    <name>glimso::OutputTab</name>
    <message>
        <source>Output</source>
        <translation>Çıktı</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Dosyaya kaydet</translation>
    </message>
    <message>
        <source>Save folder</source>
        <translation>Kayıt klasörü</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Biçim</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dosya adı</translation>
    </message>
    <message>
        <source>Next {id}</source>
        <translation>Sonraki {id}</translation>
    </message>
    <message>
        <source>Selection size</source>
        <translation>Seçim boyutu</translation>
    </message>
    <message>
        <source>Grows every selection to this ratio or size, so a slide series stays consistent</source>
        <translation>Her seçimi bu orana ya da boyuta büyütür; böylece bir slayt dizisi tutarlı kalır</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Çözünürlük</translation>
    </message>
    <message>
        <source>Max width</source>
        <translation>En fazla genişlik</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Kalite</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Panoya kopyala</translation>
    </message>
    <message>
        <source>Play sound</source>
        <translation>Ses çal</translation>
    </message>
    <message>
        <source>Keep the last 20 captures (menu → Recent Captures)</source>
        <translation>Son 20 yakalamayı sakla (menü → Son Yakalamalar)</translation>
    </message>
    <message>
        <source>Show floating preview (drag into slides, click to edit)</source>
        <translation>Yüzen önizlemeyi göster (slaytlara sürükleyin, düzenlemek için tıklayın)</translation>
    </message>
    <message>
        <source>Open the editor after each capture</source>
        <translation>Her yakalamadan sonra düzenleyiciyi aç</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Seç…</translation>
    </message>
    <message>
        <source>Open in File Manager</source>
        <translation>Dosya Yöneticisinde Aç</translation>
    </message>
    <message>
        <source>Tokens: {date} {time} {app} {size} {id}</source>
        <translation>Etiketler: {date} {time} {app} {size} {id}</translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>Artır</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Azalt</translation>
    </message>
    <message>
        <source>Minimum digits (zero-padded)</source>
        <translation>En az basamak (başı sıfırla doldurulur)</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Sıfırla</translation>
    </message>
    <message>
        <source>Reset next {id}</source>
        <translation>Sonraki {id} değerini sıfırla</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Seç</translation>
    </message>
</context>
<context>
    <name>glimso::OverlayWindow</name>
    <message>
        <source>Glimso overlay</source>
        <translation>Glimso seçim katmanı</translation>
    </message>
</context>
<context>
    <name>glimso::PickSession</name>
    <message>
        <source>No display found</source>
        <translation>Ekran bulunamadı</translation>
    </message>
</context>
<context>
    <name>glimso::PinWindow</name>
    <message>
        <source>Pinned Image</source>
        <translation>İğnelenmiş Görüntü</translation>
    </message>
    <message>
        <source>Pinned · %1</source>
        <translation>İğnelendi · %1</translation>
    </message>
    <message>
        <source>Drag to move, wheel to zoom, Ctrl+C to copy, Esc or double-click to close</source>
        <translation>Taşımak için sürükleyin, yakınlaştırmak için tekerleği çevirin, kopyalamak için Ctrl+C, kapatmak için Esc veya çift tıklama</translation>
    </message>
</context>
<context>
    <name>glimso::Pipeline</name>
    <message>
        <source>Automatic redaction is on, but text recognition is not available: %1</source>
        <translation>Otomatik gizleme açık, ancak metin tanıma kullanılamıyor: %1</translation>
    </message>
    <message>
        <source>no text recognizer</source>
        <translation>metin tanıyıcı yok</translation>
    </message>
</context>
<context>
    <name>glimso::PortalRemoteDesktop</name>
    <message>
        <source>the desktop did not answer.</source>
        <translation>masaüstü yanıt vermedi.</translation>
    </message>
    <message>
        <source>the desktop refused it.</source>
        <translation>masaüstü bunu reddetti.</translation>
    </message>
    <message>
        <source>the desktop gave no pointer.</source>
        <translation>masaüstü bir işaretçi vermedi.</translation>
    </message>
    <message>
        <source>the request was declined.</source>
        <translation>istek geri çevrildi.</translation>
    </message>
    <message>
        <source>the desktop&apos;s portal cannot do it.</source>
        <translation>masaüstünün portalı bunu yapamıyor.</translation>
    </message>
</context>
<context>
    <name>glimso::PreviewThumbView</name>
    <message>
        <source>Drag into a slide · click to edit</source>
        <translation>Slayta sürükleyin · düzenlemek için tıklayın</translation>
    </message>
    <message>
        <source>Capture preview</source>
        <translation>Yakalama önizlemesi</translation>
    </message>
    <message>
        <source>Pin to Screen</source>
        <translation>Ekrana İğnele</translation>
    </message>
</context>
<context>
    <name>glimso::SettingsWindow</name>
    <message>
        <source>Glimso Settings</source>
        <translation>Glimso Ayarları</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Genel</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Çıktı</translation>
    </message>
    <message>
        <source>Style settings are not available.</source>
        <translation>Stil ayarları kullanılamıyor.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
</context>
<context>
    <name>glimso::StatusMenu</name>
    <message>
        <source>Capture Text…</source>
        <translation>Metin Yakala…</translation>
    </message>
    <message>
        <source>Scrolling Capture…</source>
        <translation>Kaydırmalı Yakalama…</translation>
    </message>
    <message>
        <source>Pick the scrollable area; Glimso scrolls it and joins the frames. Esc stops.</source>
        <translation>Kaydırılabilir alanı seçin; Glimso alanı kaydırıp kareleri birleştirir. Esc durdurur.</translation>
    </message>
    <message>
        <source>Capture After Delay</source>
        <translation>Gecikmeli Yakala</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n saniye</numerusform>
        </translation>
    </message>
    <message>
        <source>Start Step Recording</source>
        <translation>Adım Kaydını Başlat</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>Son Yakalamalar</translation>
    </message>
    <message>
        <source>No captures yet</source>
        <translation>Henüz yakalama yok</translation>
    </message>
    <message>
        <source>Open Save Folder</source>
        <translation>Kayıt Klasörünü Aç</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ayarlar…</translation>
    </message>
    <message>
        <source>Permissions…</source>
        <translation>İzinler…</translation>
    </message>
    <message>
        <source>About Glimso…</source>
        <translation>Glimso Hakkında…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Güncellemeleri Denetle…</translation>
    </message>
    <message>
        <source>Support Glimso…</source>
        <translation>Glimso&apos;yu Destekle…</translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation>Geri Bildirim Gönder…</translation>
    </message>
    <message>
        <source>Report a Problem…</source>
        <translation>Sorun Bildir…</translation>
    </message>
    <message>
        <source>Suggest a Feature…</source>
        <translation>Özellik Öner…</translation>
    </message>
    <message>
        <source>Quit Glimso</source>
        <translation>Glimso&apos;dan Çık</translation>
    </message>
    <message>
        <source>Stop Step Recording (%1 so far)…</source>
        <translation>Adım Kaydını Durdur (şu ana dek %1)…</translation>
    </message>
    <message>
        <source>Capture Area…  (%1)</source>
        <translation>Alan Yakala…  (%1)</translation>
    </message>
    <message>
        <source>Capture Last Region Again  (%1)</source>
        <translation>Son Bölgeyi Yeniden Yakala  (%1)</translation>
    </message>
    <message>
        <source>⚠︎ This shortcut is already in use by another app. Choose a different one.</source>
        <translation>⚠︎ Bu kısayol başka bir uygulama tarafından kullanılıyor. Farklı bir kısayol seçin.</translation>
    </message>
    <message>
        <source>⚠︎ Set a shortcut in your desktop&apos;s keyboard settings</source>
        <translation>⚠︎ Masaüstünüzün klavye ayarlarında bir kısayol belirleyin</translation>
    </message>
    <message>
        <source>Glimso (%1 captures an area)</source>
        <translation>Glimso (%1 bir alan yakalar)</translation>
    </message>
</context>
<context>
    <name>glimso::StyleSettingsView</name>
    <message>
        <source>Preset %1</source>
        <translation>Hazır ayar %1</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%%1</translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Look and presets</source>
        <translation>Görünüm ve hazır ayarlar</translation>
    </message>
    <message>
        <source>Device frame</source>
        <translation>Cihaz çerçevesi</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Yok</translation>
    </message>
    <message>
        <source>Browser window</source>
        <translation>Tarayıcı penceresi</translation>
    </message>
    <message>
        <source>Laptop</source>
        <translation>Dizüstü bilgisayar</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Çerçeve</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Gizlilik</translation>
    </message>
    <message>
        <source>Blur emails, phone numbers and API keys</source>
        <translation>E-posta adreslerini, telefon numaralarını ve API anahtarlarını bulanıklaştır</translation>
    </message>
    <message>
        <source>Text is recognized on this computer (Tesseract). Nothing is sent anywhere. Check the result before sharing.</source>
        <translation>Metin bu bilgisayarda tanınır (Tesseract). Hiçbir yere bir şey gönderilmez. Paylaşmadan önce sonucu kontrol edin.</translation>
    </message>
    <message>
        <source>Spotlight and highlight</source>
        <translation>Spot ışığı ve vurgulama</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Kapalı</translation>
    </message>
    <message>
        <source>Dim</source>
        <translation>Karart</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Bulanıklaştır</translation>
    </message>
    <message>
        <source>Outside the picked element</source>
        <translation>Seçilen öğenin dışı</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Güç</translation>
    </message>
    <message>
        <source>Red frame</source>
        <translation>Kırmızı çerçeve</translation>
    </message>
    <message>
        <source>Red arrow</source>
        <translation>Kırmızı ok</translation>
    </message>
    <message>
        <source>Mark the picked element</source>
        <translation>Seçilen öğeyi işaretle</translation>
    </message>
    <message>
        <source>When an element inside a window is picked, the whole window is saved with the element highlighted.</source>
        <translation>Bir pencerenin içindeki bir öğe seçildiğinde, pencerenin tamamı öğe vurgulanmış olarak kaydedilir.</translation>
    </message>
    <message>
        <source>Apply style to captures</source>
        <translation>Yakalamalara stil uygula</translation>
    </message>
    <message>
        <source>Off: images are saved exactly as captured.</source>
        <translation>Kapalı: görüntüler tam yakalandığı gibi kaydedilir.</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>Corner radius</source>
        <translation>Köşe yarıçapı</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>Kenar boşluğu</translation>
    </message>
    <message>
        <source>Drop shadow</source>
        <translation>Gölge</translation>
    </message>
    <message>
        <source>Shadow size</source>
        <translation>Gölge boyutu</translation>
    </message>
    <message>
        <source>Shadow opacity</source>
        <translation>Gölge opaklığı</translation>
    </message>
    <message>
        <source>None (transparent)</source>
        <translation>Yok (saydam)</translation>
    </message>
    <message>
        <source>Solid color</source>
        <translation>Düz renk</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Renk geçişi</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arka plan</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Renk</translation>
    </message>
    <message>
        <source>to</source>
        <translation>ile</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Hazır ayarlar</translation>
    </message>
    <message>
        <source>Preset name</source>
        <translation>Hazır ayar adı</translation>
    </message>
    <message>
        <source>Save Current</source>
        <translation>Geçerli Olanı Kaydet</translation>
    </message>
    <message>
        <source>Reset to Default Look</source>
        <translation>Varsayılan Görünüme Sıfırla</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Uygula</translation>
    </message>
    <message>
        <source>Apply preset %1</source>
        <translation>%1 hazır ayarını uygula</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Hazır ayarı sil</translation>
    </message>
    <message>
        <source>Delete preset %1</source>
        <translation>%1 hazır ayarını sil</translation>
    </message>
</context>
<context>
    <name>glimso::SupportWindow</name>
    <message>
        <source>Support Glimso</source>
        <translation>Glimso&apos;yu Destekle</translation>
    </message>
    <message>
        <source>Enjoying Glimso?</source>
        <translation>Glimso&apos;dan memnun musunuz?</translation>
    </message>
    <message>
        <source>Glimso is free and built by one developer. If it saves you time, you can support its development.</source>
        <translation>Glimso ücretsiz ve tek bir geliştiricinin emeği. Size zaman kazandırıyorsa geliştirilmesine destek olabilirsiniz.</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Şimdi değil</translation>
    </message>
</context>
<context>
    <name>glimso::TextReader</name>
    <message>
        <source>This Glimso has no text recognizer.</source>
        <translation>Bu Glimso sürümünde metin tanıyıcı yok.</translation>
    </message>
</context>
<context>
    <name>glimso::TrayLook</name>
    <message numerus="yes">
        <source>Scrolling… %n frames, Esc stops</source>
        <translation>
            <numerusform>Kaydırılıyor… %n kare, Esc durdurur</numerusform>
        </translation>
    </message>
    <message>
        <source>Glimso is recognizing text…</source>
        <translation>Glimso metni tanıyor…</translation>
    </message>
    <message numerus="yes">
        <source>Glimso is recording steps (%n so far)</source>
        <translation>
            <numerusform>Glimso adımları kaydediyor (şimdiye dek %n)</numerusform>
        </translation>
    </message>
</context>
</TS>
