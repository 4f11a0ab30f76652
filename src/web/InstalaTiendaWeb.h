#pragma once

// Installs the web-shop services other areas reach: the article forms' picture upload to the
// maker's image server, and the cloud-service client of the launcher's web modules.
void InstalaTiendaWeb();
