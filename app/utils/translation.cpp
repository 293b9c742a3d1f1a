/*
 * Finds the wording for a key in the language of one process-wide locale, which starts unset.
 * translate() asks lookUp() first, which tries the locale's own table, then a table of the same
 * language, then the Arabic fallback. Only when that finds nothing does it turn to the small
 * supplement for the language, then to the key with straight apostrophes, and at last it gives
 * back the key itself. changeLocale() resolves a language code, tells the AppController and then
 * sets the locale that later lookups use.
 */
#include "utils/translation.h"

#include "app_controller.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"

#include <QDebug>
#include <QStringView>

namespace {

// One line of a shared table. Both members are views that own nothing, so a row must be built from
// string literals or other data that lives as long as the program. That keeps the two big arrays
// constexpr: no string is allocated until tableOf() copies the rows into a hash.
struct TranslationRow {
    // Matched character for character, so case and blanks count: "Login" and "login" are separate
    // keys, and so are "Title" and "Title ". A caller has to pass the key exactly as it is written
    // here, odd spellings such as "Dismmiss" included.
    QStringView key;
    // Handed out exactly as written. Nothing on the way to the caller trims it, so a blank at
    // either end, as in " Coins", is part of the text and matters where pieces are joined.
    QStringView text;
};

// English: keys are mostly the English wording itself. Every key of the Arabic table is here too.
constexpr TranslationRow englishRows[] = {
    {u"Teachers' Guide", u"Teachers' Guide"},
    {u"Recommended Courses", u"Recommended Courses"},
    {u"Projects", u"Projects"},
    {u"Attendance Sessions", u"Attendance Sessions"},
    {u"Teachers' Guide des",
     u"Here you can find all instructors/teachers of courses you may be interested in"},
    {u"Recommended Courses des",
     u"Here you can find all courses you may be interested in, or you may need soon"},
    {u"Previous Debts des", u"Pending payments that are due for subscriptions you made, you need to complete "
                            u"your payment before due date to avoid account suspension."},
    {u"Projects des", u"By selecting this item, you would like to have your project done and completed by "
                      u"one of our experts."},
    {u"Attendance Sessions des",
     u"By selecting this item, you would like to attend the classes in our training center"},
    {u"Lectures des", u"Lectures included under this course"},
    {u"Sub-Courses des", u"This is a part of the course; you may like to subscribe to a specific material "
                         u"instead of the whole course (example: Midterm Material Only)"},
    {u"Follow", u"Follow"},
    {u"Unfollow", u"Unfollow"},
    {u"See All", u"See All"},
    {u"Courses", u"Courses"},
    {u"Followers", u"Followers"},
    {u"Not Available", u"Not Available"},
    {u"Search ...", u"Search ..."},
    {u"Welcome To VASK", u"Welcome To VASK"},
    {u"Your Phone Number", u"Your Phone Number"},
    {u"passworD", u"Password"},
    {u"Use Biometric Login", u"Use Biometric Login"},
    {u"login", u"Login"},
    {u"Login", u"Login"},
    {u"Register", u"Register"},
    {u"Enter OTP you received", u"Enter the OTP you have received"},
    {u"Re-Send Code in", u"Re-Send Code in"},
    {u"Contents", u"Contents"},
    {u"About Course", u"About Course"},
    {u"lectures", u"Lectures"},
    {u"Lectures", u"Lectures"},
    {u"subscribe", u"Subscribe"},
    {u"Subscribers", u"Subscribers"},
    {u"Total Duration", u"Total Duration"},
    {u"Terms", u"Terms"},
    {u"only", u"Only"},
    {u"Title", u"Title"},
    {u"download", u"Download"},
    {u"QR Scan", u"QR Scan"},
    {u"Subscription", u"Subscription"},
    {u"Subscriptions", u"Subscriptions"},
    {u"Billing", u"Billing"},
    {u"Wallet", u"Wallet"},
    {u"help center", u"Help Center"},
    {u"Settings", u"Settings"},
    {u"Favorites", u"Favorites"},
    {u"Contact Us", u"Contact Us"},
    {u"Total Balance", u"Total Balance"},
    {u"Total Balance :", u"Total Balance :"},
    {u"Current Balance", u"Current Balance"},
    {u"My coupons", u"My Coupons"},
    {u"Total coins : ", u"Total Coins: "},
    {u"Services", u"Services"},
    {u"Create a friends coupon", u"Friends’ Coupon"},
    {u"Create your own coupon for you and your friends", u"Create your own coupon for you and your friends"},
    {u"friends coupon", u"Friends’ Coupon"},
    {u"My coupon", u"My Coupon"},
    {u"withdrawn", u"withdrawn"},
    {u"Share to friends", u"Share to friends"},
    {u"add more Balance", u"add more Balance"},
    {u"Balance History", u"Balance History"},
    {u"Choose your payment method", u"Choose your payment method"},
    {u"Total coins", u"Total Coins"},
    {u"Current Coins", u"Current Coins"},
    {u"Get Coins", u"Get Coins"},
    {u"Coins History", u"Coins’ History"},
    {u"the prize : Get 0 Coins", u"The prize: Get 0 Coins"},
    {u"Language", u"Language"},
    {u"Change password", u" Change Password"},
    {u"Biometrics", u"Biometrics"},
    {u"Privacy Policy", u"Privacy Policy"},
    {u"Terms & Conditions", u"Terms & Conditions"},
    {u"Logout", u"Logout"},
    {u"Choose your language", u"Choose your language"},
    {u"Change Password", u"Change Password"},
    {u"Old Password", u"Old Password"},
    {u"New Password", u"New Password"},
    {u"Repeat new Password", u"Repeat New Password"},
    {u"Save", u"Save"},
    {u"Face ID", u"Face ID"},
    {u"finger print", u"Finger Print"},
    {u"Are You Sure You Want To Log Out", u"Are you sure you want to log out?"},
    {u"OK", u"OK"},
    {u"Dismmiss", u"Dismiss"},
    {u"Profile", u"Profile"},
    {u"basic information", u"Basic Information"},
    {u"Alternate phone number & Address", u"Alternate Phone Number & Address"},
    {u"Date of Birth", u"Date of Birth"},
    {u"Interests", u"Interests"},
    {u"Complete information", u"Complete Information"},
    {u"Next", u"Next"},
    {u"About Me", u"About Me"},
    {u"Select Your Gender", u"Select Your Gender"},
    {u"Gender", u"Gender"},
    {u"Male", u"Male"},
    {u"Female", u"Female"},
    {u"Alternate Number", u"Alternate Phone Number"},
    {u"Country", u"Country"},
    {u"City", u"City"},
    {u"Street", u"Block"},
    {u"Buliding Number", u"Street"},
    {u"First Name", u"First Name"},
    {u"Father Name", u"Father’s Name"},
    {u"Last Name", u"Last Name"},
    {u"Phone Number", u"Phone Number"},
    {u"Email", u"Email"},
    {u"Sub-Courses", u"Sub-Courses"},
    {u"Teachers", u"Teachers"},
    {u"Cart", u"Cart"},
    {u"Previous Debts", u"Previous Debts"},
    {u"price", u"Price"},
    {u"Total", u"Total"},
    {u"Sub-Total", u"Sub-Total"},
    {u"discount", u"Discount"},
    {u"installments", u"Installments"},
    {u"installment_payment_declaration", u"Why can't I pay in installments?"},
    {u"Coupon Declaration", u"The coupon that you will choose will calculate its value from all items except "
                            u"the package, which has a value"},
    {u"Amount To Be Paid", u"Amount To Be Paid"},
    {u"Total installments", u"Total Installments"},
    {u"Amount Due", u"Amount Due"},
    {u"Use Coupon", u"Use Coupon"},
    {u"Use coins", u"Use Coins"},
    {u"Use Balance", u"Use Balance"},
    {u"Select Balance", u"Select Balance"},
    {u"Select Coins", u"Select Coins"},
    {u"Select Coupon", u"Select Coupon"},
    {u"You Have Balance : ", u"Your Have Balance : "},
    {u"You Have Coins : ", u"Your Coins : "},
    {u"Balance value", u"Balance value"},
    {u"Coins value", u"Coins’ value"},
    {u"Apply", u"Apply"},
    {u"Check", u"Check"},
    {u"Discount Code", u"Write Code here"},
    {u"Pay Now", u"Pay Now"},
    {u"Proceed to Payment", u"Proceed to Payment"},
    {u"Notifications", u"Notifications"},
    {u"New", u"New"},
    {u"New Subscription", u"New Subscription"},
    {u"Current Package", u"Current Package"},
    {u"Recent", u"Recent"},
    {u"All", u"All"},
    {u"Debts", u"Debts"},
    {u"University", u"University"},
    {u"High School", u"High School"},
    {u"subscribe Full Course", u"Subscribe to Full Course"},
    {u"Pay All Debts", u"Pay All Debts"},
    {u"Pay", u"Pay"},
    {u"Or Login with OTP", u"Or Login with OTP"},
    {u"Enter the code you received SMS", u"Enter the code you received via SMS"},
    {u"Active", u"Active"},
    {u" coins", u" Coins"},
    {u"You have completed 20% of your profile information",
     u"You have completed 20% of your profile information"},
    {u"You have completed 40% of your profile information",
     u"You have completed 40% of your profile information"},
    {u"You have completed 60% of your profile information",
     u"You have completed 60% of your profile information"},
    {u"You have completed 80% of your profile information",
     u"You have completed 80% of your profile information"},
    {u"Complete your information to earn more points", u"Complete your information to earn more coins"},
    {u"Year/ Month / Day", u"year / Month / Day"},
    {u"Right Now", u"Right Now"},
    {u"KNET", u"KNET"},
    {u"VISA/MASTER", u"VISA/MASTER"},
    {u"My Fatoorah", u"My Fatoorah"},
    {u"Paid successfully", u"Paid Successfully"},
    {u"you have paid ", u"You have paid "},
    {u"The Subscription will not be activated\n until the number is full",
     u"The Subscription will not be activated\n until the number is full"},
    {u"Completed", u"Completed"},
    {u"next instalment On", u"Next Instalment On"},
    {u"Paid", u"Paid"},
    {u"Invoice", u"Invoice"},
    {u"Due", u"Due"},
    {u"Future Payment", u"Future Payment"},
    {u"Are You Sure You Want Withdraw Subscription #",
     u"Are you sure you want to withdraw from Subscription #"},
    {u"Are You Sure You Want Withdraw from this", u"Are You Sure You Want Withdraw from this"},
    {u"courses Name", u"Courses Name"},
    {u"Arabic course name", u"Arabic course name"},
    {u"Price After discount", u"Price After Discount"},
    {u"specialty", u"Major"},
    {u"whatsapp link", u"WhatsApp Link"},
    {u"description", u"Description"},
    {u"Institute Name", u"Institute Name"},
    {u"Arabic description", u"Arabic Description"},
    {u"The Attach Intro is required", u"Attach Intro is required"},
    {u"The Image is required", u"Image is required"},
    {u"New courses", u"New Courses"},
    {u"Edit courses", u"Edit Courses"},
    {u"Term Name", u"Term Name"},
    {u"Arabic Term name", u"Arabic Term name"},
    {u"New Term", u"New Term"},
    {u"Edit Term", u"Edit Term"},
    {u"Intro", u"Intro"},
    {u"is service", u"Service?"},
    {u"Has attendance", u"Has attendance"},
    {u"attendance Price", u"Attendance Price"},
    {u"My Courses", u"My Courses"},
    {u"Active Class", u"Active Class"},
    {u"Chart", u"Chart"},
    {u"JAN", u"JAN"},
    {u"FEB", u"FEB"},
    {u"MAR", u"MAR"},
    {u"APR", u"APR"},
    {u"MAY", u"MAY"},
    {u"JUN", u"JUN"},
    {u"JUL", u"JUL"},
    {u"AUG", u"AUG"},
    {u"SEP", u"SEP"},
    {u"OCT", u"OCT"},
    {u"NOV", u"NOV"},
    {u"DEC", u"DEC"},
    {u" Subscriber", u" Subscriber"},
    {u"KD", u"KD"},
    {u"Notes", u"Notes"},
    {u"Videos", u"Videos"},
    {u"Quizzes", u"Quizzes"},
    {u"Other", u"Other"},
    {u"Other File", u"Other File"},
    {u"Quizz", u"Quiz"},
    {u"Edit", u"Edit"},
    {u"Delete", u"Delete"},
    {u"Invisible", u"Invisible"},
    {u"Upload", u"Upload"},
    {u"Max Size ", u"Max Size "},
    {u" Name", u" Name"},
    {u"Arabic ", u"Arabic "},
    {u"Can download", u"Available for download?"},
    {u"Note", u"Note"},
    {u"Video", u"Video"},
    {u"File", u"File"},
    {u"new quizzes", u"new quizzes"},
    {u"Quizzes Name", u"Quiz Name"},
    {u"Arabic Quizzes Name", u"Arabic Quiz Name"},
    {u"Number of Replays", u"Number of Attempts"},
    {u"New question", u"New Question"},
    {u"Choose the Answer", u"Choose the Answer"},
    {u"Uploade question Img", u"Upload question Image"},
    {u"Arabic The Question", u"The Question in Arabic"},
    {u"The Question", u"The Question"},
    {u"Correct Answer :", u"Correct option :"},
    {u"Arabic correct answer", u"Arabic correct option "},
    {u"Rest of Answers :", u"Rest of options :"},
    {u"Answer", u"Option"},
    {u"Arabic answer", u"Arabic option"},
    {u"New Answer", u"New option"},
    {u"New Question", u"New Question"},
    {u"Save & publish", u"Save & publish"},
    {u"Right And Wrong", u"True or False"},
    {u"Right", u"True"},
    {u"Wrong", u"False"},
    {u"Edit Profile", u"Edit Profile"},
    {u"About :", u"About :"},
    {u"Notification Center", u"Notification Center"},
    {u"Send", u"Send"},
    {u"Target group", u"Target group"},
    {u"Sup-Course", u"Sub-Course"},
    {u"Course Name", u"Course Name"},
    {u"Title ", u"Title "},
    {u"Body ", u"Body "},
    {u" Start year", u" Start year"},
    {u"Experience", u"Experience"},
    {u"INSTITUTE Name", u"Institution Name"},
    {u"New Experience", u"New Experience"},
    {u"Bio", u"Bio"},
    {u"Status", u"Status"},
    {u"students", u"Students"},
    {u"Export to Excel", u"Export to Excel"},
    {u"Pay Link", u"Pay Link"},
    {u"Register Now", u"Register Now"},
    {u"Re-Send Code", u"Re-Send Code"},
    {u"My Coupons", u"My Coupons"},
    {u"Total Coins :", u"Total Coins :"},
    {u"Password", u"Password"},
    {u"Pay All", u"Pay All"},
    {u"You have completed", u"You have completed"},
    {u"% of your profile information", u"% of your profile information"},
    {u"Attendance", u"Attendance"},
    {u"The server's reply is too large", u"The server's reply is too large"},
};

// Arabic: the English keys but seven, which show as the key itself in Arabic.
constexpr TranslationRow arabicRows[] = {
    {u"Teachers' Guide", u"دليل المدرسين"},
    {u"Recommended Courses", u"مقررات مقترحة"},
    {u"Projects", u"مشاريع"},
    {u"Attendance Sessions", u"الحضوري"},
    {u"Teachers' Guide des",
     u"يمكنك هنا العثور على جميع المعلمين / المدرسين للكورسات التي قد تكون مهتمًا بها"},
    {u"Recommended Courses des",
     u"يمكنك هنا العثور على جميع الكورسات التي قد تكون مهتمًا بها، أو قد تحتاج إليها قريبًا"},
    {u"Previous Debts des", u"المدفوعات المعلقة المستحقة للاشتراكات التي أجريتها،تحتاج إلى إكمال السداد قبل "
                            u"تاريخ الاستحقاق لتجنب تعليق الحساب."},
    {u"Projects des",
     u"من خلال تحديد هذا العنصر، قد ترغب في أن يتم إنجاز مشروعك وإكماله بواسطة أحد خبرائنا."},
    {u"Attendance Sessions des",
     u"باختيار هذا العنصر، فإنك ترغب في حضور المحاضرات في مركز التدريب الخاص بنا  "},
    {u"Lectures des", u"المحاضرات المدرجة تحت هذا الكورس"},
    {u"Sub-Courses des", u"هذا فصل من الكورس. قد ترغب في الاشتراك في كمية معينة بدلاً من الكورس كاملا (مثال: "
                         u"كمية منتصف الفصل الدراسي فقط)"},
    {u"Follow", u"متابعة"},
    {u"Unfollow", u"الغاء المتابعة"},
    {u"See All", u"عرض الكل"},
    {u"Courses", u"الكورسات"},
    {u"Followers", u"المتابعون"},
    {u"Not Available", u"غير متاح"},
    {u"Search ...", u"بحث ..."},
    {u"Welcome To VASK", u"أهلا بكم في فاسك"},
    {u"Your Phone Number", u"رقم الهاتف النقال"},
    {u"passworD", u"كلمة السر"},
    {u"Use Biometric Login", u"استخدام الدخول بالبصمة"},
    {u"Login", u"تسجيل الدخول"},
    {u"Register", u"إنشاء حساب"},
    {u"Enter OTP you received", u" OTPيرجى ادخال رمز ال "},
    {u"Re-Send Code in", u"إعادة ارسال خلال"},
    {u"Contents", u"المحتويات"},
    {u"About Course", u"عن الكورس"},
    {u"lectures", u"المحاضرات"},
    {u"Lectures", u"المحاضرات"},
    {u"subscribe", u"اشترك"},
    {u"Subscribers", u"المشتركون"},
    {u"Total Duration", u"المدة الإجمالية"},
    {u"Terms", u"الفصول"},
    {u"only", u"فقط"},
    {u"Title", u"العنوان"},
    {u"download", u"تحميل"},
    {u"QR Scan", u"مسح رمز QR"},
    {u"Subscription", u"انضم"},
    {u"Subscriptions", u"الاشتراكات"},
    {u"Billing", u"المحاسبة"},
    {u"Wallet", u"المحفظة"},
    {u"help center", u"مركز المساعدة"},
    {u"Settings", u"اعدادات"},
    {u"Favorites", u"المفضلة"},
    {u"Contact Us", u"تواصل معنا"},
    {u"Total Balance", u"إجمالي الرصيد"},
    {u"Total Balance :", u" إجمالي الرصيد :"},
    {u"Current Balance", u"الرصيد الحالي"},
    {u"Create a friends coupon", u" كوبون اصدقاء"},
    {u"Create your own coupon for you and your friends", u"أنشئ كوبونك الخاص لك ولأصدقائك"},
    {u"friends coupon", u"كوبون الأصدقاء"},
    {u"My coupon", u"كوبوني"},
    {u"withdrawn", u"تم السحب"},
    {u"Share to friends", u"شارك مع الأصدقاء"},
    {u"add more Balance", u"إضافة رصيد"},
    {u"Balance History", u"سجل الرصيد"},
    {u"Choose your payment method", u"اختر طريقة الدفع"},
    {u"Total coins", u"إجمالي النقاط"},
    {u"Current Coins", u"النقاط الحالية"},
    {u"Get Coins", u"احصل على نقاط"},
    {u"Coins History", u"سجل النقاط"},
    {u"the prize : Get 0 Coins", u"الجائزة: احصل على 0 نقاط"},
    {u"Language", u"اللغة"},
    {u"Change password", u"تغيير كلمة السر"},
    {u"Biometrics", u"البصمة"},
    {u"Privacy Policy", u"سياسة الخصوصية"},
    {u"Terms & Conditions", u"الشروط والأحكام"},
    {u"Logout", u"تسجيل الخروج"},
    {u"Choose your language", u"اختر لغتك"},
    {u"Change Password", u"تغيير كلمة السر"},
    {u"Old Password", u"كلمة السر القديمة"},
    {u"New Password", u"كلمة السر الجديدة"},
    {u"Repeat new Password", u"أعد كتابة كلمة السر الجديدة"},
    {u"Save", u"حفظ"},
    {u"Face ID", u"بصمة الوجه"},
    {u"finger print", u"بصمة الإصبع"},
    {u"Are You Sure You Want To Log Out", u"هل انت متأكد من تسجيل الخروج؟"},
    {u"OK", u"نعم"},
    {u"Dismmiss", u"لا"},
    {u"Profile", u"الملف الشخصي"},
    {u"basic information", u"المعلومات الأساسية"},
    {u"Alternate phone number & Address", u"رقم هاتف بديل والعنوان"},
    {u"Date of Birth", u"تاريخ الميلاد"},
    {u"Interests", u"الاهتمامات"},
    {u"Complete information", u"استكمال المعلومات"},
    {u"Next", u"التالي"},
    {u"About Me", u"نبذة عني"},
    {u"Select Your Gender", u"اختر الجنس"},
    {u"Gender", u"الجنس"},
    {u"Male", u"ذكر"},
    {u"Female", u"أنثى"},
    {u"Alternate Number", u"رقم هاتف بديل"},
    {u"Country", u"الدولة"},
    {u"City", u"المدينة"},
    {u"Street", u"القطعة"},
    {u"Buliding Number", u"الشارع"},
    {u"First Name", u"الاسم الأول"},
    {u"Father Name", u"اسم الأب"},
    {u"Last Name", u"اسم العائلة"},
    {u"Phone Number", u"رقم الهاتف"},
    {u"Email", u"البريد الالكتروني"},
    {u"Sub-Courses", u"الفصول"},
    {u"Teachers", u"المدرسون"},
    {u"Cart", u"السلة"},
    {u"Previous Debts", u"ديون"},
    {u"price", u"السعر"},
    {u"Total", u"الإجمالي"},
    {u"Sub-Total", u"قبل الخصم"},
    {u"discount", u"الخصم"},
    {u"installments", u"الأقساط"},
    {u"installment_payment_declaration", u"لماذا لا أستطيع الدفع بالأقساط؟"},
    {u"Coupon Declaration", u"سوف يتم احتساب قيمة الكوبون من قيمة كل محتويات السلة ما عدا البكجات والبالغة "},
    {u"Amount To Be Paid", u"المبلغ المطلوب دفعه"},
    {u"Total installments", u"إجمالي الأقساط"},
    {u"Amount Due", u"المبلغ المستحق"},
    {u"Use Coupon", u"استخدام كوبون"},
    {u"Use coins", u"استخدام النقاط"},
    {u"Use Balance", u"استخدام الرصيد"},
    {u"Select Balance", u"اختر الرصيد"},
    {u"Select Coins", u"اختر النقاط"},
    {u"Select Coupon", u"اختر الكوبون"},
    {u"You Have Balance : ", u"لديك رصيد : "},
    {u"You Have Coins : ", u"لديك نقاط : "},
    {u"Balance value", u"قيمة الرصيد"},
    {u"Coins value", u"قيمة النقاط"},
    {u"Apply", u"تطبيق"},
    {u"Check", u"تحقق"},
    {u"Discount Code", u" اكتب الكود الخصم هنا"},
    {u"Pay Now", u"ادفع الان"},
    {u"Proceed to Payment", u"متابعة الدفع"},
    {u"Notifications", u"الإشعارات"},
    {u"New", u"جديد"},
    {u"New Subscription", u"اشتراك جديد"},
    {u"Current Package", u"الباقة الحالية"},
    {u"Recent", u"الأحدث"},
    {u"All", u"الكل"},
    {u"Debts", u"الديون"},
    {u"University", u"الجامعة"},
    {u"High School", u"الثانوية"},
    {u"subscribe Full Course", u"اشترك في الكورس كاملا"},
    {u"Pay All Debts", u"سداد كل الديون"},
    {u"Pay", u"ادفع"},
    {u"Or Login with OTP", u"OTPالدخول عن طريق ال"},
    {u"Enter the code you received SMS", u"أدخل الرمز الذي وصلك برسالة نصية"},
    {u"Active", u"فعال"},
    {u" coins", u" نقاط"},
    {u"You have completed 60% of your profile information", u"لقد استكملت 60% من معلومات ملفك الشخصي"},
    {u"You have completed 80% of your profile information", u"لقد استكملت 80% من معلومات ملفك الشخصي"},
    {u"Complete your information to earn more points", u"أكمل معلوماتك لتربح المزيد من النقاط"},
    {u"Year/ Month / Day", u"السنة / الشهر / اليوم"},
    {u"Right Now", u"الآن"},
    {u"KNET", u"KNET"},
    {u"VISA/MASTER", u"VISA/MASTER"},
    {u"My Fatoorah", u"My Fatoorah"},
    {u"Paid successfully", u"تم الدفع بنجاح"},
    {u"you have paid ", u"لقد دفعت "},
    {u"The Subscription will not be activated\n until the number is full",
     u"لن يتم تفعيل الاشتراك\n حتى يكتمل العدد"},
    {u"Completed", u"مكتمل"},
    {u"next instalment On", u"القسط القادم في"},
    {u"Paid", u"مدفوع"},
    {u"Invoice", u"الفاتورة"},
    {u"Due", u"مستحق"},
    {u"Future Payment", u"دفعة قادمة"},
    {u"Are You Sure You Want Withdraw Subscription #", u"هل انت متأكد من الانسحاب من الاشتراك #"},
    {u"Are You Sure You Want Withdraw from this", u"هل انت متأكد من الانسحاب من هذا"},
    {u"courses Name", u"اسم الكورس"},
    {u"Arabic course name", u"اسم الكورس بالعربي"},
    {u"Price After discount", u"السعر بعد الخصم"},
    {u"specialty", u"التخصص"},
    {u"whatsapp link", u"رابط واتساب"},
    {u"description", u"الوصف"},
    {u"Institute Name", u"اسم المعهد"},
    {u"Arabic description", u"الوصف بالعربي"},
    {u"The Attach Intro is required", u"إرفاق المقدمة مطلوب"},
    {u"The Image is required", u"الصورة مطلوبة"},
    {u"New courses", u"كورس جديد"},
    {u"Edit courses", u"تعديل الكورس"},
    {u"Term Name", u"اسم الفصل"},
    {u"Arabic Term name", u"اسم الفصل بالعربي"},
    {u"New Term", u"فصل جديد"},
    {u"Edit Term", u"تعديل الفصل"},
    {u"Intro", u"المقدمة"},
    {u"is service", u"خدمة؟"},
    {u"Has attendance", u"يوجد حضوري"},
    {u"attendance Price", u"سعر الحضوري"},
    {u"My Courses", u"كورساتي"},
    {u"Active Class", u"حصص"},
    {u"Chart", u"الرسم البياني"},
    {u"JAN", u"يناير"},
    {u"FEB", u"فبراير"},
    {u"MAR", u"مارس"},
    {u"APR", u"أبريل"},
    {u"MAY", u"مايو"},
    {u"JUN", u"يونيو"},
    {u"JUL", u"يوليو"},
    {u"AUG", u"أغسطس"},
    {u"SEP", u"سبتمبر"},
    {u"OCT", u"أكتوبر"},
    {u"NOV", u"نوفمبر"},
    {u"DEC", u"ديسمبر"},
    {u" Subscriber", u" مشترك"},
    {u"Notes", u"الملاحظات"},
    {u"Videos", u"الفيديوهات"},
    {u"Quizzes", u"اختبارات قصيرة"},
    {u"Other", u"أخرى"},
    {u"Other File", u"ملف آخر"},
    {u"Quizz", u"اختبار قصير"},
    {u"Edit", u"تعديل"},
    {u"Delete", u"حذف"},
    {u"Invisible", u"مخفي"},
    {u"Upload", u"رفع"},
    {u"Max Size ", u"الحجم الأقصى "},
    {u" Name", u" الاسم"},
    {u"Arabic ", u"بالعربي "},
    {u"Can download", u"متاح للتحميل؟"},
    {u"Note", u"ملاحظة"},
    {u"Video", u"فيديو"},
    {u"File", u"ملف"},
    {u"new quizzes", u"اختبار قصير جديد"},
    {u"Quizzes Name", u"اسم الاختبار"},
    {u"Arabic Quizzes Name", u"اسم الاختبار بالعربي"},
    {u"Number of Replays", u"عدد المحاولات"},
    {u"New question", u"سؤال جديد"},
    {u"Choose the Answer", u"اختر الإجابة"},
    {u"Uploade question Img", u"رفع صورة السؤال"},
    {u"Arabic The Question", u"السؤال بالعربي"},
    {u"The Question", u"السؤال"},
    {u"Correct Answer :", u"الإجابة الصحيحة :"},
    {u"Arabic correct answer", u"الإجابة الصحيحة بالعربي"},
    {u"Rest of Answers :", u"باقي الإجابات :"},
    {u"Answer", u"الإجابة"},
    {u"Arabic answer", u"الإجابة بالعربي"},
    {u"New Answer", u"إجابة جديدة"},
    {u"New Question", u"سؤال جديد"},
    {u"Save & publish", u"حفظ ونشر"},
    {u"Right And Wrong", u"صح ام خطأ"},
    {u"Right", u"صح"},
    {u"Wrong", u"خطأ"},
    {u"Edit Profile", u"تعديل الملف الشخصي"},
    {u"About :", u"نبذة :"},
    {u"Notification Center", u"مركز الإشعارات"},
    {u"Send", u"إرسال"},
    {u"Target group", u"الفئة المستهدفة"},
    {u"Sup-Course", u"الفصل"},
    {u"Course Name", u"اسم الكورس"},
    {u"Title ", u"العنوان "},
    {u"Body ", u"المحتوى "},
    {u" Start year", u" سنة البدء"},
    {u"Experience", u"الخبرة"},
    {u"INSTITUTE Name", u"اسم المؤسسة"},
    {u"New Experience", u"خبرة جديدة"},
    {u"Bio", u"نبذة"},
    {u"Status", u"الحالة"},
    {u"students", u"الطلاب"},
    {u"Export to Excel", u"Excel تصدير الى "},
    {u"Pay Link", u"رابط دفع"},
    {u"Register Now", u"سجل الآن"},
    {u"Re-Send Code", u"إعادة إرسال الرمز"},
    {u"My Coupons", u"كوبوناتي"},
    {u"Total Coins :", u"اجمالي النقاط : "},
    {u"Password", u"كلمة السر "},
    {u"Pay All", u"ادفع الكل"},
    {u"You have completed", u" لقد استكملت"},
    {u"% of your profile information", u"% من معلومات ملفك الشخصي "},
    {u"Attendance", u"الحضور"},
    {u"The server's reply is too large", u"رد الخادم أكبر من المسموح"},
};

// Takes the array by reference, so std::size sees its real length and a row can be added without
// changing a count. It runs once for each table, when Translation::keys() is first called.
QHash<QString, QString> tableOf(const auto& rows) {
    QHash<QString, QString> table;
    table.reserve(std::size(rows));
    // toString() makes owned copies, so the hash does not depend on the views. insert() replaces
    // an earlier value, so if a key stood twice in the rows, the later row would win without any
    // notice.
    for (const TranslationRow& row : rows)
        table.insert(row.key.toString(), row.text.toString());
    return table;
}

// The one place where the current locale is kept; translate(), currentLocale() and
// setCurrentLocale() all go through this reference. It is empty until something sets it, and that
// state has its own meaning: no language chosen yet, so keys are shown as they are. Being a local
// static, it is created on first use and does not depend on the order in which source files are
// initialised.
std::optional<QLocale>& applicationLocale() {
    static std::optional<QLocale> locale;
    return locale;
}

// Gives the bare language, such as "ar" for Arabic in Kuwait. lookUp() compares it with the part
// of a table's name before the underscore, so table names have to start with this same code.
QString languageCode(const QLocale& locale) {
    return QLocale::languageToCode(locale.language());
}

// The text of `key` in the table `name`, when that table holds it.
std::optional<QString> rowOf(const QString& name, const QString& key) {
    // An unknown table name and an unknown key both give an empty result. That lets lookUp() ask
    // for a table by a name it has merely put together, such as "ar_KW", without checking first
    // that there is one.
    const auto& tables = Translation::keys();
    const auto table = tables.constFind(name);
    if (table == tables.cend())
        return std::nullopt;
    const auto text = table->constFind(key);
    if (text == table->cend())
        return std::nullopt;
    // The optional tells a row with an empty text from no row at all: an empty text would count as
    // found and stop the search. To let a key fall through to the next step, leave its row out
    // instead of blanking it.
    return *text;
}

// The steps run from the closest match to the most general, and the first hit wins. For Arabic in
// Kuwait and the key "Wallet", "ar_KW" names no table, so the search by language finds "ar_AR" and
// its row answers. For English in the United States, "en_US" answers at the first step. An empty
// result means that none of the tables holds the key, and translate() goes on from there.
std::optional<QString> lookUp(const QLocale& locale, const QString& key) {
    const QString language = languageCode(locale);
    // The name is language code, underscore, territory code, the form the tables in keys() are
    // named in. A table added for a certain country under such a name is preferred here with no
    // other change to the lookup.
    if (auto text = rowOf(language + u'_' + QLocale::territoryToCode(locale.territory()), key))
        return text;
    // Accepts a table of the same language whatever its territory. The map hands out its names in
    // ascending order, so with several tables for one language the first name that holds the key
    // wins, not the nearest country. A table without the key does not end the search; the loop
    // goes on to the next name.
    for (const QString& name : Translation::keys().keys()) {
        if (name.section(u'_', 0, 0) == language)
            if (auto text = rowOf(name, key))
                return text;
    }
    // Every locale reaches this step, English too. A key with a row only in the Arabic table would
    // therefore appear in Arabic to an English reader, and the supplement would not be asked. This
    // is why a new Arabic row needs an English row beside it, even where the English text equals
    // the key. A locale with no table of its own, such as French, gets its texts from here.
    if (auto text = rowOf(Translation::fallbackTable(), key))
        return text;
    return rowOf(Translation::fallbackTable().section(u'_', 0, 0), key);
}

// The English texts of the supplement's keys that are not English wording.
const QHash<QString, QString>& englishSupplement() {
    // Needed only where the key would look wrong if shown as it is. "Not.Center" is a made-up key,
    // so English readers get "Notification Center"; a key such as "Retry" already reads as English
    // and needs no entry.
    static const QHash<QString, QString> table{
        {QStringLiteral("Not.Center"), QStringLiteral("Notification Center")},
    };
    return table;
}

// Texts the shared tables lack, in Arabic; in English the key is the text (or the English
// supplement's), and other languages fall to Arabic as the shared lookup does.
const QHash<QString, QString>& arabicSupplement() {
    // Asked only after the shared tables have failed, so an entry here cannot override a row
    // there. "Services" shows how the two work together: English finds it in its own table, while
    // Arabic has no row for it there and takes the text from this list. Case counts here as well:
    // "Description" is answered here and "description" by the shared table. A key added here
    // should be English wording, or have an entry in the English supplement too.
    static const QHash<QString, QString> table{
        {QStringLiteral("No Data"), QStringLiteral("لا توجد بيانات")},
        {QStringLiteral("Previous"), QStringLiteral("السابق")},
        {QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")},
        {QStringLiteral("No Internet connection"), QStringLiteral("لا يوجد اتصال بالإنترنت")},
        {QStringLiteral("Connection timedout"), QStringLiteral("انتهت مهلة الاتصال")},
        {QStringLiteral("Something went wrong"), QStringLiteral("حدث خطأ ما")},
        {QStringLiteral("Video is playing"), QStringLiteral("الفيديو قيد التشغيل")},
        {QStringLiteral("no content"), QStringLiteral("لا يوجد محتوى")},
        {QStringLiteral("Services"), QStringLiteral("الخدمات")},
        {QStringLiteral("Subscribed"), QStringLiteral("مشترك")},
        {QStringLiteral("Add to cart"), QStringLiteral("أضف إلى السلة")},
        {QStringLiteral("Remove from cart"), QStringLiteral("إزالة من السلة")},
        {QStringLiteral("My Subscriptions"), QStringLiteral("اشتراكاتي")},
        {QStringLiteral("Packages"), QStringLiteral("الباقات")},
        {QStringLiteral("Continue"), QStringLiteral("تابع")},
        {QStringLiteral("Journey"), QStringLiteral("رحلتك")},
        {QStringLiteral("Help Center"), QStringLiteral("مركز المساعدة")},
        {QStringLiteral("Click to Copy"), QStringLiteral("اضغط للنسخ")},
        {QStringLiteral("Coupon code was copied to the clipboard"), QStringLiteral("تم نسخ رمز الكوبون")},
        {QStringLiteral("You have a debt of "), QStringLiteral("عليك دين بقيمة ")},
        {QStringLiteral("Your next instalment is "), QStringLiteral("قسطك القادم ")},
        {QStringLiteral("Your account is blocked until you pay "), QStringLiteral("حسابك موقوف حتى تدفع ")},
        {QStringLiteral("Free"), QStringLiteral("مجاني")},
        {QStringLiteral("Subscribed"), QStringLiteral("مشترك")},
        {QStringLiteral("With Course"), QStringLiteral("مع الكورس")},
        {QStringLiteral("Description"), QStringLiteral("الوصف")},
        {QStringLiteral("Could not launch "), QStringLiteral("تعذر فتح ")},
        {QStringLiteral("Play"), QStringLiteral("تشغيل")},
        {QStringLiteral("WhatsApp"), QStringLiteral("واتساب")},
        {QStringLiteral("Help"), QStringLiteral("مساعدة")},
        {QStringLiteral("The course could not be loaded"), QStringLiteral("تعذر تحميل الكورس")},
        {QStringLiteral("No Activities"), QStringLiteral("لا توجد أنشطة")},
        {QStringLiteral("Not.Center"), QStringLiteral("مركز الإشعارات")},
        {QStringLiteral("New course"), QStringLiteral("كورس جديد")},
        {QStringLiteral(" New active class"), QStringLiteral(" حصة جديدة")},
        {QStringLiteral("New active class"), QStringLiteral("حصة جديدة")},
        {QStringLiteral("My Pay link"), QStringLiteral("رابط الدفع الخاص بي")},
        {QStringLiteral("Share"), QStringLiteral("مشاركة")},
        {QStringLiteral("Pending"), QStringLiteral("قيد المراجعة")},
        {QStringLiteral("Copy link"), QStringLiteral("نسخ الرابط")},
        {QStringLiteral("Send by e-mail"), QStringLiteral("إرسال بالبريد الإلكتروني")},
        {QStringLiteral("The link was copied"), QStringLiteral("تم نسخ الرابط")},
        {QStringLiteral("Copied"), QStringLiteral("تم النسخ")},
        {QStringLiteral("Current Courses"), QStringLiteral("الكورسات الحالية")},
    };
    return table;
}

} // namespace

// The order is part of the contract: entry i belongs to entry i of langs(), and
// getLocaleFromLanguage() uses position 1 as its last resort. A new language goes at the end of
// both lists, so that Arabic keeps its place.
const QList<QLocale>& Translation::locales() {
    // The Arabic locale is Kuwait's, while its table is named "ar_AR". The two meet through the
    // language code in lookUp(), not through the full name.
    static const QList<QLocale> list{QLocale(QLocale::English, QLocale::UnitedStates),
                                     QLocale(QLocale::Arabic, QLocale::Kuwait)};
    return list;
}

// The codes changeLocale() understands, in the same order as locales(). A code added here without
// a locale at the same position would make getLocaleFromLanguage() read past the end of that list.
const QStringList& Translation::langs() {
    static const QStringList list{QStringLiteral("en"), QStringLiteral("ar")};
    return list;
}

// Builds both tables on the first call and keeps them for the rest of the run; later calls return
// the same map. The map is const, so references and iterators into it stay valid, which rowOf()
// relies on. The code building it must not call translate() or lookUp(), since they come back here
// while the static is still being set up.
const QMap<QString, QHash<QString, QString>>& Translation::keys() {
    static const QMap<QString, QHash<QString, QString>> tables{
        {QStringLiteral("en_US"), tableOf(englishRows)},
        {QStringLiteral("ar_AR"), tableOf(arabicRows)},
    };
    return tables;
}

// Has to equal one of the names in keys(). If the Arabic table were renamed there and not here, no
// error would show: rowOf() would find no such table, and languages without their own would drop
// through to the supplement or the bare key.
const QString& Translation::fallbackTable() {
    static const QString name = QStringLiteral("ar_AR");
    return name;
}

// Turns a code into a locale by its position: "en" is at 0 and gives English in the United States,
// "ar" is at 1 and gives Arabic in Kuwait. The comparison is exact, so "AR" or "ar_KW" counts as
// unknown.
QLocale Translation::getLocaleFromLanguage(const QString& language) {
    const qsizetype index = langs().indexOf(language);
    if (index >= 0)
        return locales().at(index);
    // An unknown code keeps the language now in use. Before any locale has been set, Arabic is
    // taken, so the caller always receives a locale that can be looked up.
    return currentLocale().value_or(locales().at(1));
}

// Switches the application to the language with this code. Texts fetched earlier are plain strings
// and do not change with it, so whatever shows them has to call translate() again. The code is
// resolved once, and the controller and the lookup are given the same locale.
void Translation::changeLocale(const QString& language) {
    // The pointer is used straight away, so the AppController has to be registered before the
    // language is first changed.
    const std::shared_ptr<AppController> app = engine::registry().find<AppController>();
    const QLocale locale = getLocaleFromLanguage(language);
    app->setLang(locale);
    engine::detach(nullptr, app->setAppLanguage(language)); // the typed store follows
    // This assignment is what switches translate(). It comes after the calls on the controller, so
    // up to here this function has left the previous locale in force; code in those calls that
    // needs the new language should use the locale it is given.
    setCurrentLocale(locale);
    qDebug().noquote() << QStringLiteral("updated to ") + language;
}

// Never fails: when no text is found the caller gets the key back, which for most keys is readable
// English. The result is a copy the caller may keep or change. "Retry" shows the whole path: the
// tables lack it, so Arabic takes it from the supplement, while English finds no entry there
// either and shows "Retry" itself.
QString Translation::translate(const QString& key) {
    const std::optional<QLocale>& locale = applicationLocale();
    // With no locale there is no language to choose, and not even the Arabic fallback is used. The
    // tables are not built on this path either.
    if (!locale)
        return key;
    if (auto text = lookUp(*locale, key))
        return *text;
    // Chosen by language alone, so English of any territory gets the English list. All other
    // languages get the Arabic one, which matches the fallback in lookUp(): a reader whose
    // language has no table sees Arabic from both sources and not a mixture.
    const QHash<QString, QString>& supplement =
        locale->language() == QLocale::English ? englishSupplement() : arabicSupplement();
    if (const auto text = supplement.constFind(key); text != supplement.cend())
        return *text;
    // Some pages type an apostrophe as the curly one; the tables only know the straight one.
    if (key.contains(u'\u2019')) {
        // Works on a copy, because the untouched key is still needed for the last return. All
        // curly apostrophes are replaced, not just the first: a page's "Teachers’ Guide" becomes
        // "Teachers' Guide", which both tables hold.
        QString straight = key;
        straight.replace(u'\u2019', u'\'');
        // Only the shared tables are tried again, not the supplements. A supplement key with an
        // apostrophe would thus be found only when the page types it just as the list does.
        if (auto text = lookUp(*locale, straight))
            return *text;
    }
    // The key comes back as the page wrote it, curly apostrophe included, so a missing entry shows
    // the page's own wording.
    return key;
}

// Returns a copy, so changing the result does not change the language. Empty means that no locale
// has been set, or that it was cleared; callers have to allow for that, as getLocaleFromLanguage()
// does with value_or().
std::optional<QLocale> Translation::currentLocale() {
    return applicationLocale();
}

// Changes only what the lookups here use and tells nobody; changeLocale() is the way to switch the
// controller along with it. Passing an empty optional brings back the starting state, in which
// translate() returns its keys unchanged.
void Translation::setCurrentLocale(std::optional<QLocale> locale) {
    applicationLocale() = std::move(locale);
}
