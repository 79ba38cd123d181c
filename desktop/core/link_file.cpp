/*
 * Turns the model CSV's path into the names of its companion files, reads two integers from the
 * head of the CSV and lets the first decide which readers of the view run. The frame flags and the
 * view's paths are set before a reader starts, because the mesh reader looks at them.
 */
#include "link_file.hpp"

#include <cstdio>
#include <memory>

#include "mt_scan.hpp"

bool LinkFileNames(const std::string& path, std::string& geometry, std::string& result)
{
    if (path.size() < 4)
        return false;
    // The cut goes by length, not by the dot: "a.json" would give "a.jgeo" and "a._post.pst".
    geometry = path.substr(0, path.size() - 3) + "geo";
    result = path.substr(0, path.size() - 4) + "_post.pst";
    return true;
}

int LinkFileRead(ViewModel& view, FrameData& frame, const std::string& path)
{
    view.m_LinkPath = path;
    view.m_ModelPath.clear();
    if (path.empty()) {
        view.m_ModelFlag = {1, 0};
        frame.m_LinkMode = 1;
        return 0;
    }
    frame.m_LinkMode = 0;
    std::string geometry, result;
    int kind = 0, flag = 0;
    bool read = LinkFileNames(path, geometry, result);
    if (read) {
        FILE* raw = std::fopen(path.c_str(), "rb");
        std::unique_ptr<FILE, int (*)(FILE*)> fp(raw, [](FILE* f) { return std::fclose(f); });
        if (!raw) {
            fp.release();
            read = false;
        } else {
            MtScan scan(raw);
            read = scan.int_value(kind) && scan.int_value(flag);
        }
    }
    if (!read) {
        view.ShowMessage(std::string(kLinkReadFailed) + "\n" + path, kCaptionError, MessageIcon::stop);
        return 1;
    }
    view.m_ModelFlag = {kind, flag};
    switch (kind) {
    case 2:
        frame.m_MeshLoaded[0] = 1;
        view.ExcelFileRead(path, 1);
        view.SetupMeshRead(0, geometry);
        view.m_ModelScale = view.m_MeshRadius;
        break;
    case 3:
        // Set before the mesh read, because ReadFilePM tests this flag to choose the mesh mode.
        frame.m_MeshLoaded[1] = 1;
        // The results are read only over a good mesh.
        if (view.SetupMeshRead(2, geometry) != 0)
            view.ShowMessage("失敗", kCaptionError, MessageIcon::none);
        else
            view.ReadFileResult(result);
        view.m_ModelScale = view.m_MeshRadius;
        break;
    default:
        view.ExcelFileRead(path, 0);
        break;
    }
    view.m_LabelScale = -1;
    return 0;
}
