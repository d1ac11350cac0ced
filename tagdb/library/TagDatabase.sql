-- A new, empty tag database: the tables, the stored queries (views with
-- triggers that make them updatable) and the catalogue of the stored queries'
-- order and parameters. The tag database library never creates these
-- objects; this script makes the files (sqlite3 new.mdb < TagDatabase.sql).
PRAGMA foreign_keys = ON;

-- One record per dictionary. Names compare without regard to letter case.
CREATE TABLE DictionaryTable (
    Dictionary  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    Driver      TEXT NOT NULL DEFAULT '',
    DllName     TEXT NOT NULL DEFAULT '',
    Model       TEXT NOT NULL DEFAULT '',
    ModelNumber INTEGER NOT NULL DEFAULT 0
);

-- The groups of the dictionaries. GroupId is assigned here; deleting a
-- dictionary deletes its groups, renaming it keeps them attached.
CREATE TABLE GroupTable (
    GroupId    INTEGER PRIMARY KEY AUTOINCREMENT,
    Dictionary TEXT NOT NULL COLLATE NOCASE
               REFERENCES DictionaryTable (Dictionary) ON DELETE CASCADE ON UPDATE CASCADE,
    "Group"    TEXT NOT NULL COLLATE NOCASE,
    UNIQUE (Dictionary, "Group")
);

-- The tags of the groups; deleting a group deletes its tags.
CREATE TABLE TagTable (
    GroupId         INTEGER NOT NULL REFERENCES GroupTable (GroupId) ON DELETE CASCADE,
    Tag             TEXT NOT NULL COLLATE NOCASE,
    Logical_address TEXT NOT NULL DEFAULT '',
    Data_Format     TEXT NOT NULL DEFAULT '',
    Comment         TEXT NOT NULL DEFAULT '',
    UNIQUE (GroupId, Tag)
);

-- The groups of one dictionary (parameter [DICT NAME]).
CREATE VIEW GroupsOfDictQuery AS
    SELECT Dictionary, GroupId, "Group" FROM GroupTable ORDER BY GroupId;
CREATE TRIGGER GroupsOfDictQueryInsert INSTEAD OF INSERT ON GroupsOfDictQuery
BEGIN
    INSERT INTO GroupTable (Dictionary, "Group") VALUES (NEW.Dictionary, NEW."Group");
END;
CREATE TRIGGER GroupsOfDictQueryUpdate INSTEAD OF UPDATE ON GroupsOfDictQuery
BEGIN
    UPDATE GroupTable SET Dictionary = NEW.Dictionary, "Group" = NEW."Group" WHERE GroupId = OLD.GroupId;
END;
CREATE TRIGGER GroupsOfDictQueryDelete INSTEAD OF DELETE ON GroupsOfDictQuery
BEGIN
    DELETE FROM GroupTable WHERE GroupId = OLD.GroupId;
END;

-- All tags with their group and dictionary names.
CREATE VIEW TagQuery AS
    SELECT d.Dictionary, d.Driver, d.Model, g."Group", t.Tag, t.Logical_address, t.Data_Format, t.Comment
    FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId
                    JOIN DictionaryTable d ON d.Dictionary = g.Dictionary
    ORDER BY d.Dictionary, g.GroupId, t.rowid;

-- The tags of one group (parameter [GROUP IDENT]).
CREATE VIEW TagsofGroupQuery AS
    SELECT GroupId, Tag, Logical_address, Data_Format, Comment FROM TagTable ORDER BY rowid;
CREATE TRIGGER TagsofGroupQueryInsert INSTEAD OF INSERT ON TagsofGroupQuery
BEGIN
    INSERT INTO TagTable (GroupId, Tag, Logical_address, Data_Format, Comment)
    VALUES (NEW.GroupId, NEW.Tag, coalesce(NEW.Logical_address, ''), coalesce(NEW.Data_Format, ''),
            coalesce(NEW.Comment, ''));
END;
CREATE TRIGGER TagsofGroupQueryUpdate INSTEAD OF UPDATE ON TagsofGroupQuery
BEGIN
    UPDATE TagTable SET GroupId = NEW.GroupId, Tag = NEW.Tag,
                        Logical_address = coalesce(NEW.Logical_address, ''),
                        Data_Format = coalesce(NEW.Data_Format, ''), Comment = coalesce(NEW.Comment, '')
    WHERE GroupId = OLD.GroupId AND Tag = OLD.Tag;
END;
CREATE TRIGGER TagsofGroupQueryDelete INSTEAD OF DELETE ON TagsofGroupQuery
BEGIN
    DELETE FROM TagTable WHERE GroupId = OLD.GroupId AND Tag = OLD.Tag;
END;

-- The tags of all groups of one dictionary (parameter DictName); read only.
-- Its sixth column is what the parameter selects on.
CREATE VIEW TagsOfDictQuery AS
    SELECT t.GroupId, t.Tag, t.Logical_address, t.Data_Format, t.Comment, g.Dictionary
    FROM TagTable t JOIN GroupTable g ON g.GroupId = t.GroupId
    ORDER BY g.GroupId, t.rowid;

-- The order of the stored queries, counted from 0: TagQuery must be at 1.
CREATE TABLE QueryDefs (
    Position INTEGER PRIMARY KEY,
    Name     TEXT NOT NULL UNIQUE
);
INSERT INTO QueryDefs (Position, Name) VALUES
    (0, 'GroupsOfDictQuery'),
    (1, 'TagQuery'),
    (2, 'TagsofGroupQuery'),
    (3, 'TagsOfDictQuery');

-- The parameters of the stored queries: each selects the rows whose
-- FilterColumn equals its value.
CREATE TABLE QueryParameters (
    Query        TEXT NOT NULL REFERENCES QueryDefs (Name),
    Name         TEXT NOT NULL,
    Type         TEXT NOT NULL CHECK (Type IN ('Text', 'Long')),
    FilterColumn TEXT NOT NULL,
    PRIMARY KEY (Query, Name)
);
INSERT INTO QueryParameters (Query, Name, Type, FilterColumn) VALUES
    ('GroupsOfDictQuery', 'DICT NAME', 'Text', 'Dictionary'),
    ('TagsofGroupQuery', 'GROUP IDENT', 'Long', 'GroupId'),
    ('TagsOfDictQuery', 'DictName', 'Text', 'Dictionary');
