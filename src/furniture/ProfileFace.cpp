/*
 * Numbers the pictures from 1 to COUNT and builds a face by name, using the store's first picture
 * for unknown names.
 */
#include "furniture/ProfileFace.h"
#include "data/ProfileStore.h"
#include "platform/ArtLibrary.h"

QStringList ProfileFace::Names()
{
    QStringList names;
    for (int i = 1; i <= COUNT; ++i)
        names << QStringLiteral("ProfileFace_%1").arg(i);
    return names;
}

Node* ProfileFace::Create(const QString& picture)
{
    return ArtLibrary::Create(ArtLibrary::Has(picture) ? picture : ProfileStore::FIRST_PICTURE);
}
